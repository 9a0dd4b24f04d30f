#pragma once
// How the process keeps freed memory. Call once at the start of a program.

namespace km {

// Pictures (a canvas is 730 KB, a stretched feature up to a few MB) are made and dropped at
// every recomposition. Left to itself the C library maps each one freshly from the system and
// returns it on release, so every recomposition pays page faults for its new pictures, and how
// often depends on what the process did before. Kept on the heap instead, freed picture memory
// is reused at once; up to 128 MB of it may stay with the process.
void keepFreedPictureMemory();

} // namespace km
