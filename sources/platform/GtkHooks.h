// What GTK offers the program beyond the toolkit's own calls: the accept-focus hint of a
// top-level window, and a file dialog that closes as soon as its answer is known. Both take
// the native GTK widget of a toolkit window (wxWindow::GetHandle) and reach GTK through its
// own calls, looked up in the process where the toolkit loaded it (the toolkit's development
// files include none of GTK's headers). Each checks first that the GTK loaded is the one it
// was written for (its version calls, every call looked up): otherwise it does nothing and
// says so once, and the window or dialog behaves as GTK makes it.
#pragma once

namespace GtkHooks {

// Whether the window manager may give the GTK window the keyboard focus (a click on a tool
// palette should leave the keys where they were). Call before the window is shown. GTK 3.
void SetAcceptsFocus(void* gtkWindow, bool accepts);

// Gives a popup window the window type GTK gives its own combo boxes' drop-down lists
// (GDK_WINDOW_TYPE_HINT_COMBO), for the window manager and for whatever reads the screen's
// windows. Call before the window is shown. GTK 3.
void MarkAsDropDown(void* gtkWindow);

// GTK's file dialog shows its default button pressed for 250 ms whenever it is activated
// rather than clicked, and it is activated twice on the way out (by Return in the name field,
// Return in the list, a double click, then by the chooser once it has checked the name):
// half a second between Return and the dialog's window going away. Makes these answer at
// once, the Open dialog's location field (made once typing begins) included; the name's
// checks (the question before replacing a file, a folder opened instead of answered) are
// the chooser's as before. Call before the dialog is shown; does nothing for any other
// widget. Leans on the file chooser's signals and on how its dialog connects its handlers:
// GTK 3.24.
void AnswerWithoutPressDelay(void* gtkDialog);

// GTK's combo box drops its list down as a menu of one widget per row (3 s at 4,000 rows,
// minutes at 100,000). Makes the combo box show it as a scrolled list instead, GTK's own
// other form of the same list (the combo box's "appears-as-list" style, set by style sheet
// on this widget alone), whose rows are no widgets of their own: 0.5 s at 10,000 rows from
// the press to the window answering again, against 5.5 s as a menu. Checks that the combo
// box then reads the style as set. Does nothing for any other widget. GTK 3.
void DropDownAsList(void* gtkComboBox);

}  // namespace GtkHooks
