// Process set-up shared by the benchmark tools: freeglut (stroke font and solids) and the
// toolkit with a plain application object, on the X display.
#pragma once

namespace BenchStartup {

// Returns false (after saying why) when there is no display.
// Only argv[0] is passed on; the arguments stay the caller's.
bool Init(int& argc, char** argv);
void Cleanup();

}  // namespace BenchStartup
