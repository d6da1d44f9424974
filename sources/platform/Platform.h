// The seam between the program and what it knows of its libraries' insides. Each piece here
// works around a library's behaviour or reaches past its public interface, and each checks
// at run time that what it relies on is there, in a version it was written for: otherwise
// the plain way is taken, and the piece says so once on stderr.
//
//   GtkHooks         GTK's focus hint and its file dialog's press delay (GTK 3.24)
//   GLEntryPoints    the program's own OpenGL entry points, in front of libGL's
//   SelectionArrays  the pick pass's vertices from client arrays (Mesa 22)
//   RectCulling      a rectangle drawn with only the primitives that reach it (Mesa 22)
//   LoadedLibraries  the driver's libraries kept loaded for the leak checker (glibc 2)
//   ParallelFrame    full frames drawn by threads with contexts of their own (Mesa llvmpipe)
//   GlutDisplay      a private Xvfb for freeglut's glutInit where no display opens (freeglut 3)
//   RendererThreads  the software renderer's own threads, screen by screen (llvmpipe)
//   FreedMemory      what the allocator keeps of freed memory, returned (glibc 2)
#pragma once

#include <memory>
#include <string>

class FrameDrawer;

namespace Platform {

// Whether the workarounds are used (true unless switched off). Switched off, before anything
// else runs, the program takes the plain way everywhere: stock dialogs and focus, the pick
// pass's vertices as they are called, every frame drawn by the calling thread, the software
// renderer's threads as it chooses them. The test executables switch them off on request.
void UseWorkarounds(bool use);
bool UsesWorkarounds();

// First thing in the process, before any display connection or thread: what must be set
// before the libraries start (the software renderer's threads).
void PrepareProcess();

// Says once on stderr that the workaround `what` is not used, why (what it found), and what
// is done instead.
void Decline(const char* what, const std::string& why, const char* instead);

// With the program's first OpenGL context current (then once again harmless): keeps the
// driver's libraries loaded and installs the pick pass's and the rectangles' hooks.
void InstallForContext();

// The frame drawer of the drawing context (current): one that shares large frames among
// threads, or null when the workaround cannot be used (GLScene then draws every frame).
std::unique_ptr<FrameDrawer> NewFrameDrawer();

// The version in a Mesa GL_VERSION text ("4.5 (Compatibility Profile) Mesa 22.3.6"); false
// when it names no Mesa version.
bool MesaVersion(const char* glVersion, int& major, int& minor);
// Whether the current context's driver is Mesa of that major version; what it is otherwise.
bool DriverIsMesa(int major, std::string& why);

}  // namespace Platform
