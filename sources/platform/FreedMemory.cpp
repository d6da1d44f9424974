// Freed memory back to the system through glibc's malloc_trim and trim threshold: see
// FreedMemory.h.
#include "platform/FreedMemory.h"

#include <gnu/libc-version.h>
#include <malloc.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/Platform.h"

namespace FreedMemory {

namespace {

// What the trim threshold is set back to: the most glibc raises it to on 64-bit (malloc.c:
// twice the 32 MB from which it maps every block of its own), so an arena keeps as much
// free at its top for the frames to come as it could before.
constexpr int kTrimThreshold = 64 * 1024 * 1024;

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

bool Applies() {
    return Platform::UsesWorkarounds() && IsGlibc2();
}

std::mutex trimmingMutex;
int trimmings = 0;

}  // namespace

void ReturnToSystem() {
    if (Applies())
        malloc_trim(0);
}

Trimming::Trimming() {
    if (!Applies())
        return;
    const std::lock_guard<std::mutex> lock(trimmingMutex);
    if (trimmings++ > 0)
        return;
    // Only the trim threshold: the size from which blocks are mapped of their own stays
    // where the frames drawn so far raised it (glibc raises it no further from now on).
    // Fixed at glibc's most (32 MB) instead, the frames were as fast, but the main arena
    // kept twice as much after a large scene closed.
    mallopt(M_TRIM_THRESHOLD, 0);
}

Trimming::~Trimming() {
    if (!Applies())
        return;
    {
        const std::lock_guard<std::mutex> lock(trimmingMutex);
        if (--trimmings > 0)
            return;
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    }
    malloc_trim(0);
}

}  // namespace FreedMemory
