// Pins the loaded libraries that own thread-local storage: see LoadedLibraries.h.
#include "platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <link.h>

#include <cstdlib>

#include <mutex>
#include <string>
#include <vector>

namespace LoadedLibraries {

bool KeepThreadLocalOnesLoaded(std::string& why) {
    const char* libc = gnu_get_libc_version();
    if (libc == nullptr || std::atoi(libc) != 2) {
        why = std::string("written for glibc 2, the C library is ") + (libc ? libc : "unknown");
        return false;
    }
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    // The names are collected first: dlopen must not run inside dl_iterate_phdr, which holds
    // the loader's list lock.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_tls_modid != 0 && info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD only takes a further reference on a library already loaded; RTLD_NODELETE
    // makes every later dlclose leave it mapped. The handle is never closed on purpose.
    for (const std::string& name : names)
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) == nullptr) {
            why = name + " could not be kept loaded";
            return false;
        }
    return true;
}

}  // namespace LoadedLibraries
