// How many threads of its own each of the software renderer's screens starts: see
// RendererThreads.h.
#include "platform/RendererThreads.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

#include "platform/Platform.h"

namespace RendererThreads {

namespace {

constexpr const char* kVariable = "LP_NUM_THREADS";
// Set by this program (not by whoever started it).
bool g_Set = false;

}  // namespace

int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cpus = CPU_COUNT(&set);
    if (cpus <= 0)
        cpus = static_cast<int>(std::thread::hardware_concurrency());
    return cpus > 0 ? cpus : 1;
}

void BeforeFirstScreen() {
    // On one processor the renderer starts no threads of its own.
    if (!Platform::UsesWorkarounds() || std::getenv(kVariable) != nullptr || Processors() < 2)
        return;
    g_Set = setenv(kVariable, "0", 0) == 0;
}

bool ProgramChoseThreads() {
    return g_Set;
}

}  // namespace RendererThreads
