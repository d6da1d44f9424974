// The switch of every workaround, their one message each, and the installation of the
// pieces that need the program's OpenGL context.
#include "platform/Platform.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/LoadedLibraries.h"
#include "platform/ParallelFrame.h"
#include "platform/RectCulling.h"
#include "platform/RendererThreads.h"
#include "platform/SelectionArrays.h"
#include "render/FrameDrawer.h"
#include "render/GLScene.h"
#include "render/OffscreenTarget.h"

namespace Platform {

namespace {

// One flag for the whole process, read by InstallForContext and NewFrameDrawer before they test
// the driver. It has no lock, so it must be set before other threads read it, and clearing it
// later does not remove hooks already installed.
bool g_Use = true;

}  // namespace

void UseWorkarounds(bool use) {
    g_Use = use;
}

bool UsesWorkarounds() {
    return g_Use;
}

void PrepareProcess() {
    RendererThreads::BeforeFirstScreen();
}

void Decline(const char* what, const std::string& why, const char* instead) {
    static std::mutex guard;
    // Allocated and never deleted, so that a call made while static objects are being destroyed
    // still finds the set. The key is `what` alone: a second reason for the same piece stays
    // silent.
    static std::set<std::string>* said = new std::set<std::string>;  // to the end of the process
    const std::lock_guard<std::mutex> lock(guard);
    if (!said->insert(what).second)
        return;
    std::fprintf(stderr, "zorvshape: %s is not used (%s): %s\n", what, why.c_str(), instead);
}

bool MesaVersion(const char* glVersion, int& major, int& minor) {
    const char* mesa = glVersion ? std::strstr(glVersion, "Mesa ") : nullptr;
    if (mesa == nullptr)
        return false;
    char* end = nullptr;
    // In "4.5 (Compatibility Profile) Mesa 22.3.6" parsing starts at "22" and stops at the dot,
    // giving major 22; the next call reads minor 3 and ignores ".6". "Mesa 22" without a dot is
    // refused, with major already written.
    major = static_cast<int>(std::strtol(mesa + 5, &end, 10));
    if (end == mesa + 5 || *end != '.')
        return false;
    const char* next = end + 1;
    minor = static_cast<int>(std::strtol(next, &end, 10));
    return end != next;
}

bool DriverIsMesa(int major, std::string& why) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int found = 0, minor = 0;
    // Only the major version must match. Without a current context the version text is null, which
    // fails here and is reported as "unknown".
    if (!MesaVersion(version, found, minor) || found != major) {
        why = "written for Mesa " + std::to_string(major) + ", the driver is " +
              (version ? version : "unknown");
        return false;
    }
    return true;
}

void InstallForContext() {
    if (!g_Use)
        return;
    static std::once_flag once;
    // Each piece is tested separately, so one that declines leaves the others installed. A call
    // made while the flag is off returns earlier and does not use up the once.
    std::call_once(once, [] {
        // The driver is loaded now; it stays loaded until exit (see LoadedLibraries.h).
        std::string why;
        if (!LoadedLibraries::KeepThreadLocalOnesLoaded(why))
            Decline("keeping the driver's libraries loaded", why,
                    "they unload when their last user closes them");
        if (SelectionArrays::Usable(why))
            GLScene::SetPickPassHook(&SelectionArrays::Hook());
        else
            Decline("the pick pass's vertices from client arrays", why,
                    "the pass's vertices go to OpenGL as they are called");
        if (RectCulling::Usable(why))
            GLScene::SetRectDrawHook(&RectCulling::Hook());
        else
            Decline("culling each rectangle's primitives", why,
                    "a rectangle's objects are drawn whole under its scissor");
    });
}

std::unique_ptr<FrameDrawer> NewFrameDrawer() {
    // Too few processors is no fault of the driver, so this null comes without a message.
    if (!g_Use || ParallelFrame::DefaultThreads() < 2)
        return nullptr;
    std::string why;
    if (!ParallelFrame::Usable(why)) {
        Decline("drawing large frames in threads", why, "every frame is drawn by one thread");
        return nullptr;
    }
    // Constructing it starts no threads; the workers wait for a frame that needs them.
    return std::make_unique<ParallelFrame>();
}

}  // namespace Platform
