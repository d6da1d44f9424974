// Memory the program has freed, returned to the system. glibc's allocator keeps what is
// freed for later allocations, and each worker thread's allocations live in an arena of its
// own that stays when the thread has gone. malloc_trim (glibc 2) hands back the free pages
// inside every arena and the free top of the main one; the free top of a thread's arena it
// leaves: only a free into that arena shrinks it, and only when the top exceeds the trim
// threshold, which glibc raises to twice the largest block freed (up to 64 MB an arena).
// Fixing the thresholds for the whole run returns those too, but made the full frame at
// 10,000 objects 1.4 to 4 times slower (every large block of a frame mapped afresh), as did
// fewer arenas (threads waiting for each other's allocations).
//
// So the threshold is low only while the frame's workers go (Trimming): their contexts'
// frees, in their own arenas, then shrink those arenas' tops (measured with glibc 2.36:
// after a 10,000-object scene closed, eight arenas of 64 MB, each 30 to 45 MB resident
// and all of it free top, went to under 1 MB resident each), and the threshold is back
// when the last has gone. Setting it ends glibc's raising of the size from which blocks
// are mapped of their own: it stays where the frames drawn before the first retirement
// raised it, and the full frames at 1,000 and 10,000 objects took as long as before.
#pragma once

namespace FreedMemory {

// Returns what the allocator holds free to the system, after much was freed (a scene
// closed, the frame's workers gone); with the workarounds switched off, or another C
// library, nothing is done (and said so once).
void ReturnToSystem();

// While one lives (several may, on any threads), every large free gives the free top of
// its arena back to the system; when the last ends, the threshold is as before and what
// is free goes back (ReturnToSystem). Nothing is changed without the workarounds.
class Trimming {
public:
    Trimming();
    ~Trimming();
    Trimming(const Trimming&) = delete;
    Trimming& operator=(const Trimming&) = delete;
};

}  // namespace FreedMemory
