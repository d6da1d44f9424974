// The one pbuffer configuration of the program's offscreen contexts.
#include "platform/PbufferConfig.h"

#include <X11/Xlib.h>

namespace PbufferConfig {

// Asks GLX for the configurations that fit on the display's default screen and returns the first,
// which GLX's own sort order puts ahead of the rest. A failed query and an empty list both give
// null.
GLXFBConfig Choose(Display* display) {
    // Name and value pairs closed by None; GLX treats the colour and depth sizes as minimums.
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              24,
                              GLX_DOUBLEBUFFER,
                              True,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    const GLXFBConfig config = configs && count > 0 ? configs[0] : nullptr;
    // Frees just the array: the handle copied out of it stays valid.
    if (configs)
        XFree(configs);
    return config;
}

}  // namespace PbufferConfig
