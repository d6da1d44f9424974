// XGetImage on a connection opened for the capture: nothing is left pending on the caller's.
#include "ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The byte of one colour channel under mask (eight bits or fewer, as the visuals of the
// servers the tests run on have).
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0)
        ++shift;
    const unsigned long most = mask >> shift;
    return static_cast<std::uint8_t>((((pixel & mask) >> shift) * 255UL + most / 2) / most);
}

}  // namespace

ScreenPixels CaptureScreen(const std::string& display, unsigned long window, int x, int y, int w,
                           int h) {
    ScreenPixels out;
    Display* connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (connection == nullptr)
        return out;
    // A window gone or a rectangle off the screen is an empty capture, not the end of the
    // test process (Xlib's own handler exits).
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window target = window != 0 ? window : DefaultRootWindow(connection);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, target, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
        if (w <= 0 || h <= 0) {
            w = attributes.width;
            h = attributes.height;
        }
        if (XImage* image = XGetImage(connection, target, x, y, static_cast<unsigned int>(w),
                                      static_cast<unsigned int>(h), AllPlanes, ZPixmap)) {
            out.w = w;
            out.h = h;
            out.rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
            std::uint8_t* p = out.rgb.data();
            for (int row = 0; row < h; ++row)
                for (int column = 0; column < w; ++column) {
                    const unsigned long pixel = XGetPixel(image, column, row);
                    *p++ = Channel(pixel, image->red_mask);
                    *p++ = Channel(pixel, image->green_mask);
                    *p++ = Channel(pixel, image->blue_mask);
                }
            XDestroyImage(image);
        }
    }
    XSync(connection, False);
    XSetErrorHandler(previous);
    XCloseDisplay(connection);
    return out;
}
