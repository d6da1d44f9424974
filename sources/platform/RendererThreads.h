// The software renderer's own threads. Mesa's llvmpipe gives every screen it makes (one per
// display connection) its own rasteriser threads, as many as the processors unless
// LP_NUM_THREADS says otherwise, read from the environment when the screen is made (measured
// with Mesa 22.3: per screen, at the connection's first GLX call; each thread asked for
// brings a second, idle, for compute work; the screen's threads end with its connection).
// Left alone, the editor's own screen held 31 threads on 15 processors, and each of the
// frame's worker connections as many again.
//
// So the program's own screen rasterises with one thread beside the one that draws (two
// gave no faster frames than fifteen at 1,000 objects, one within a few per cent of that),
// and each worker's screen with none: a worker rasterises its part itself, and the caller
// and the workers together never ask for more threads than the processors run.
// A LP_NUM_THREADS set by whoever started the program is theirs and left alone; on one
// processor the renderer starts none anyway.
#pragma once

namespace RendererThreads {

// First thing in the process, before any display connection and before any other thread:
// the program's own screen's threads.
void BeforeFirstScreen();

// On the thread that starts the frame's workers, before they open their connections: their
// screens' threads. (The variable exists by then, and glibc replaces an existing variable's
// value with one pointer store, never freeing a value it set: another thread reading the
// environment meanwhile sees the old value or the new.)
void BeforeWorkerScreens();

// Processors in this process's affinity mask (what the renderer counts too).
int Processors();

// Rasteriser threads of the program's own screen that draw beside the calling thread, as far
// as the program set them (0 when it did not).
int OwnScreenThreads();

}  // namespace RendererThreads
