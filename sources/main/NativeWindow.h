// What the toolkit does not offer for a desktop window: text published as an X window
// property (so that scripts and desktop tests driving the program from outside can read what
// a window shows without reading its pixels), a top-level window that never takes the
// keyboard focus, and a file dialog that closes as soon as its answer is known.
#pragma once

#include <wx/string.h>

class wxTopLevelWindow;
class wxWindow;

// Sets the UTF-8 text property name of the X window xwindow on the toolkit's display; does
// nothing for a window that does not exist yet (0).
void SetWindowTextProperty(unsigned long xwindow, const char* name, const wxString& text);

// Whether the window manager may give window the keyboard focus (a click on a tool palette
// should leave the keys where they were). Call before the window is shown.
void SetAcceptsFocus(wxTopLevelWindow* window, bool accepts);

// GTK's file dialog shows its default button pressed for 250 ms whenever it is activated
// rather than clicked, and it is activated twice on the way out (by Return in the name field,
// Return in the list, a double click, then by the chooser once it has checked the name):
// half a second between Return and the dialog's window going away. Makes these answer at
// once, the Open dialog's location field (made once typing begins) included; the name's
// checks (the question before replacing a file, a folder opened instead of answered) are
// the chooser's as before. Call before ShowModal on a wxFileDialog; does nothing for any
// other window or without GTK.
void AnswerWithoutPressDelay(wxWindow* fileDialog);
