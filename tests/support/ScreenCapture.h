// The pixels an X server shows: a rectangle of a window (its children included, as they are
// on the screen) or of the whole screen, read with XGetImage on a connection of its own.
// The desktop suite captures the editor's windows with it, the dialog tests the screen
// under a dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScreenPixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;  // rows top-down, three bytes a pixel
    bool Ok() const { return w > 0 && h > 0; }
};

// The rectangle (x, y, w, h) of window on display (empty: $DISPLAY); the whole window when
// w or h is 0, the root window when window is 0. Empty pixels when the window or the display
// cannot be read.
ScreenPixels CaptureScreen(const std::string& display, unsigned long window, int x = 0, int y = 0,
                           int w = 0, int h = 0);
