#pragma once
// Helpers shared by the harnesses: readers that take a path get the input through a file in
// memory, so no disk is written per input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace km::fuzz {

// A path whose file holds exactly the given bytes until the next call with the same slot.
std::string memoryFile(int slot, const std::uint8_t* data, std::size_t size);

// A folder below /dev/shm (or the temporary folder) made once per process.
const std::string& scratchFolder();

} // namespace km::fuzz
