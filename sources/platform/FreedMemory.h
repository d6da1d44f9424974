// Memory the program has freed, returned to the system. glibc's allocator keeps what is
// freed for later allocations, and each worker thread's allocations live in an arena of its
// own that stays when the thread has gone. malloc_trim (glibc 2) hands back the free pages
// inside every arena and the free top of the main one; the free top of a thread's arena it
// leaves, up to the trim threshold that glibc raises to twice the largest block freed (up to
// 64 MB an arena). Fixing the thresholds instead returns those too, but made the full frame
// at 10,000 objects 1.4 to 4 times slower (every large block of a frame mapped afresh), as
// did fewer arenas (threads waiting for each other's allocations).
#pragma once

namespace FreedMemory {

// Returns what the allocator holds free to the system, after much was freed (a scene
// closed, the frame's workers gone); with the workarounds switched off, or another C
// library, nothing is done (and said so once).
void ReturnToSystem();

}  // namespace FreedMemory
