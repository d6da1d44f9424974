// The OpenGL driver's libraries stay loaded to the end of the process, so that a leak check at
// exit never walks the thread-local blocks of a library already unloaded.
#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/LoadedLibraries.h"

namespace {

bool IsLoaded(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

}  // namespace

TEST(LoadedLibraries, ALibraryWithThreadLocalStorageStaysLoadedOnceKept) {
    // Unpinned, closing the only handle unloads it (its thread-local storage never touched,
    // so no thread holds a block of it).
    void* handle = dlopen(ZORV_TLS_PROBE, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    dlclose(handle);
    ASSERT_FALSE(IsLoaded(ZORV_TLS_PROBE));

    handle = dlopen(ZORV_TLS_PROBE, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    std::string why;
    ASSERT_TRUE(LoadedLibraries::KeepThreadLocalOnesLoaded(why)) << why;
    auto probe = reinterpret_cast<int (*)()>(dlsym(handle, "zorv_tls_probe"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 1);
    dlclose(handle);
    EXPECT_TRUE(IsLoaded(ZORV_TLS_PROBE));
    EXPECT_EQ(probe(), 2);  // still mapped, its block still this thread's
}
