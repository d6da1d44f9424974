// What the toolkit does not offer for a desktop window: text published as an X window
// property (so that scripts and desktop tests driving the program from outside can read what
// a window shows without reading its pixels), a top-level window that never takes the
// keyboard focus, a file dialog that closes as soon as its answer is known, and a combo box
// that drops its list down as a scrolled list, and a popup typed as a drop-down list. The last
// four are the platform's GTK hooks
// (platform/GtkHooks.h), handed the toolkit's GTK widgets.
#pragma once

#include <wx/string.h>

class wxTopLevelWindow;
class wxWindow;

// Sets the UTF-8 text property name of the X window xwindow on the toolkit's display, or with
// append adds text at its end; does nothing for a window that does not exist yet (0).
void SetWindowTextProperty(unsigned long xwindow, const char* name, const wxString& text,
                           bool append = false);

// Whether the window manager may give window the keyboard focus (a click on a tool palette
// should leave the keys where they were; GtkHooks::SetAcceptsFocus). Call before the window
// is shown.
void SetAcceptsFocus(wxTopLevelWindow* window, bool accepts);

// A file dialog that closes as soon as its answer is known, without GTK's half second of a
// pressed button (GtkHooks::AnswerWithoutPressDelay). Call before ShowModal on a
// wxFileDialog; does nothing for any other window or without GTK.
void AnswerWithoutPressDelay(wxWindow* fileDialog);

// A combo box whose list drops down as a scrolled list rather than a menu of one item per
// row (GtkHooks::DropDownAsList): the object selector's GTK list, up to 1,000 rows (a longer
// one is its own, ObjectSelectorList). Call once, after the combo box is made; does nothing
// for any other window or without GTK.
void DropDownAsList(wxWindow* comboBox);

// Types the popup window as a combo box's drop-down list, as GTK types its own
// (GtkHooks::MarkAsDropDown). Call before the window is shown.
void MarkAsDropDown(wxWindow* popup);
