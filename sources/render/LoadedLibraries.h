// Shared libraries that stay loaded until the process ends.
#pragma once

namespace LoadedLibraries {

// Keeps every library loaded so far that has thread-local storage (the OpenGL driver and its
// compiler among them) mapped until the process exits, whoever closes it. Closing the last
// display unloads the driver while the process exits; a leak checker that then walks each
// thread's dynamic TLS reads the freed blocks of the unloaded library and crashes. Safe to
// call from several threads and more than once.
void KeepThreadLocalOnesLoaded();

}  // namespace LoadedLibraries
