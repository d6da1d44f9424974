// The GLX frame-buffer configuration of every offscreen context: the parallel frame's
// workers and the tests' context draw into pbuffers of this one kind, so that their pixels
// compare byte for byte.
#pragma once

#include <GL/glx.h>

namespace PbufferConfig {

// RGB of 8 bits each, a 24-bit depth buffer, double-buffered, for pbuffers; null when the
// display offers none.
GLXFBConfig Choose(Display* display);

}  // namespace PbufferConfig
