// Shared helpers of the dialog tests: the program's resources registered once and reading
// back what the X server shows; running the toolkit's events until a state holds is
// EventLoop.h's PumpUntil.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "EventLoop.h"

class wxWindow;

namespace DialogsTest {

// Resource handlers, the internet file system and InitXmlResource(), as start-up does.
void EnsureResources();
// The pixels the X server shows in the screen rectangle r.
wxImage GrabScreen(const wxRect& r);
// The screen rectangle of the client area of w.
wxRect ScreenClientRect(const wxWindow* w);
// The embedded logo as an image, decoded from the in-memory file system.
wxImage LoadLogo();
// Mean absolute difference per channel between a and the same-sized rectangle of b at
// (x, y), compared block by block.
double MeanDifference(const wxImage& a, const wxImage& b, int x, int y);

// The smallest such difference between picture and the screen near expected (within margin
// pixels each way): the toolkit's idea of a window's screen position may be off by its
// guess of decorations that a display without window manager never draws.
double BestMatchOnScreen(const wxImage& picture, const wxPoint& expected, int margin);

}  // namespace DialogsTest
