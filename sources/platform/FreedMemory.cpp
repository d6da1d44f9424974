// Freed memory back to the system through glibc's malloc_trim: see FreedMemory.h.
#include "platform/FreedMemory.h"

#include <gnu/libc-version.h>
#include <malloc.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace FreedMemory {

namespace {

bool IsGlibc2() {
    static const bool glibc = [] {
        const char* version = gnu_get_libc_version();
        const bool two = version != nullptr && std::atoi(version) == 2;
        if (!two)
            Platform::Decline("returning freed memory to the system",
                              std::string("written for glibc 2, the C library is ") +
                                  (version ? version : "unknown"),
                              "the allocator keeps it for later");
        return two;
    }();
    return glibc;
}

}  // namespace

void BeforeFirstAllocations() {
    if (!Platform::UsesWorkarounds() || !IsGlibc2())
        return;
    // Fixed thresholds instead of glibc's moving ones: freeing one large block (a document
    // read whole) raises them to its size, up to 32 MB for mapping and 64 MB for trimming,
    // and from then on a thread's arena keeps up to 64 MB of freed memory at its top for
    // good. With the fixed ones large blocks are mapped and unmapped on their own, and an
    // arena's free top goes back to the system beyond 128 kB.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

void ReturnToSystem() {
    if (Platform::UsesWorkarounds() && IsGlibc2())
        malloc_trim(0);
}

}  // namespace FreedMemory
