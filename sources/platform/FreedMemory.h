// Memory the program has freed, returned to the system. glibc's allocator keeps what is
// freed for later allocations: a closed scene of 10,000 objects left the editor holding
// 570 MB against 137 MB before it was opened, and each worker thread's allocations live in
// an arena of its own that stays when the thread has gone. malloc_trim (glibc 2) hands the
// free pages of every arena back.
#pragma once

namespace FreedMemory {

// First thing in the process: the allocator's thresholds fixed (see FreedMemory.cpp).
void BeforeFirstAllocations();

// Returns what the allocator holds free to the system, after much was freed (a scene
// closed, the frame's workers gone); with the workarounds switched off, or another C
// library, nothing is done (and said so once).
void ReturnToSystem();

}  // namespace FreedMemory
