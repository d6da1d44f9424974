// The software renderer's own threads. Mesa's llvmpipe gives every screen it makes (one per
// display connection) its own rasteriser threads, as many as the processors unless
// LP_NUM_THREADS says otherwise, read from the environment when the screen is made (measured
// with Mesa 22.3: per screen, at the connection's first GLX call; each thread asked for
// brings a second, idle, for compute work; the screen's threads end with its connection).
// Left alone, the editor's own screen held 31 threads on 15 processors, and each of the
// frame's worker connections as many again.
//
// So every screen of the program rasterises with no thread of its own: the thread that draws
// rasterises what it drew when it flushes. Measured at 3,000 to 10,000 objects, a screen
// with one rasteriser thread beside the drawing one kept 40 to 150 MB of the renderer's in
// use after a large frame, given back only by frames as large (the editor held 1.4 to 1.9
// times its empty size after a 10,000-object scene was closed); with none, about 10 MB, and
// the editor returned to 1.14 times. Going without the thread cost the drawing 3 to 11 per cent
// (bench medians of Frame/ours/10000, Click and PaintDrag at 100,000). The caller and the frame's
// workers together never ask for more threads than the processors run. A LP_NUM_THREADS set by
// whoever started the program is theirs and left alone; on one processor the renderer starts none
// anyway.
#pragma once

namespace RendererThreads {

// First thing in the process, before any display connection and before any other thread:
// the threads of the program's screen and of the frame workers' screens (each connection
// reads the variable anew).
void BeforeFirstScreen();

// Processors in this process's affinity mask (what the renderer counts too).
int Processors();

// Whether the program chose its screens' rasteriser threads (none): false when whoever started
// it set LP_NUM_THREADS, on one processor, or with the workarounds off.
bool ProgramChoseThreads();

}  // namespace RendererThreads
