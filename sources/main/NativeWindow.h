// The two things the toolkit does not offer for a desktop window: text published as an X
// window property (so that scripts and desktop tests driving the program from outside can
// read what a window shows without reading its pixels), and a top-level window that never
// takes the keyboard focus.
#pragma once

#include <wx/string.h>

class wxTopLevelWindow;

// Sets the UTF-8 text property name of the X window xwindow on the toolkit's display; does
// nothing for a window that does not exist yet (0).
void SetWindowTextProperty(unsigned long xwindow, const char* name, const wxString& text);

// Whether the window manager may give window the keyboard focus (a click on a tool palette
// should leave the keys where they were). Call before the window is shown.
void SetAcceptsFocus(wxTopLevelWindow* window, bool accepts);
