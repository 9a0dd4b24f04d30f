#include "platform/memory_tuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace km {

void keepFreedPictureMemory() {
#if defined(__GLIBC__)
    // Blocks below 32 MB (the largest threshold the library takes) come from the heap; a
    // 4000 x 3000 photograph still gets its own mapping. The heap's top is given back only
    // beyond 128 MB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

} // namespace km
