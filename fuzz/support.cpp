/*
 * Lets harnesses hand fuzz input to readers that take a path. Each slot keeps one in-memory file
 * that is made once and rewritten on every call, and the scratch folder is made once per process.
 */
#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace km::fuzz {

std::string memoryFile(int slot, const std::uint8_t* data, std::size_t size) {
    static std::map<int, int> fds;
    // A new map entry starts at 0, which marks a slot whose file is not made yet.
    int& fd = fds[slot];
    if (fd <= 0) {
        fd = memfd_create("kesmori-fuzz", 0);
        if (fd < 0)
            throw std::runtime_error("memfd_create failed");
    }
    // Truncating first means a shorter input leaves no tail of the previous one.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        throw std::runtime_error("cannot fill the memory file");
    // Opening this Linux path reads the memory file through its descriptor.
    return "/proc/self/fd/" + std::to_string(fd);
}

const std::string& scratchFolder() {
    static const std::string folder = [] {
        const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/kesmori-fuzz-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so tmpl becomes the unique folder's name.
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        return tmpl;
    }();
    return folder;
}

} // namespace km::fuzz
