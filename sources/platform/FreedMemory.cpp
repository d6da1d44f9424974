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

void ReturnToSystem() {
    if (Platform::UsesWorkarounds() && IsGlibc2())
        malloc_trim(0);
}

}  // namespace FreedMemory
