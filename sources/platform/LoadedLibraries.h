// Shared libraries that stay loaded until the process ends.
#pragma once

#include <string>

namespace LoadedLibraries {

// Keeps every library loaded so far that has thread-local storage (the OpenGL driver and its
// compiler among them) mapped until the process exits, whoever closes it. Closing the last
// display unloads the driver while the process exits; a leak checker that then walks each
// thread's dynamic TLS reads the freed blocks of the unloaded library and crashes. Safe to
// call from several threads and more than once. Relies on glibc 2's loader (the module ids
// of dl_iterate_phdr, RTLD_NOLOAD | RTLD_NODELETE): false, with why, when that is not what
// the process runs on or a library could not be kept.
bool KeepThreadLocalOnesLoaded(std::string& why);

}  // namespace LoadedLibraries
