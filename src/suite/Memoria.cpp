#include "suite/Memoria.h"

#include <cstdlib> // says whether this is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace suite {

void ConservarMemoriaLiberada()
{
#if defined(__GLIBC__)
    // Fixed: glibc no longer raises them as large blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace suite
