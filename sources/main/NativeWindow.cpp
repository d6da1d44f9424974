// X window text properties on the toolkit's own display connection, and the toolkit's
// windows handed to the platform's GTK hooks.
#include "main/NativeWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <wx/toplevel.h>
#include <wx/window.h>
#include <wx/utils.h>

#include "platform/GtkHooks.h"

void SetWindowTextProperty(unsigned long xwindow, const char* name, const wxString& text,
                           bool append) {
    Display* display = wxGetX11Display();
    if (display == nullptr || xwindow == 0)
        return;
    // The buffer has to outlive the XChangeProperty call below, which reads the bytes through its
    // pointer.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const Atom property = XInternAtom(display, name, False);
    const Atom type = XInternAtom(display, "UTF8_STRING", False);
    // Format 8 makes the element count a count of bytes, so the length passed is that of the UTF-8
    // form: "é" counts as 2. Appending requires the existing property to have the same type and
    // format, which holds for text written here earlier under that name.
    XChangeProperty(display, xwindow, property, type, 8, append ? PropModeAppend : PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.length()));
    // Xlib only queues the request; without the flush another program could keep reading the old
    // text until the queue is next sent.
    XFlush(display);
}

void SetAcceptsFocus(wxTopLevelWindow* window, bool accepts) {
    if (window != nullptr)
        GtkHooks::SetAcceptsFocus(window->GetHandle(), accepts);
}

void AnswerWithoutPressDelay(wxWindow* fileDialog) {
    if (fileDialog != nullptr)
        GtkHooks::AnswerWithoutPressDelay(fileDialog->GetHandle());
}

void DropDownAsList(wxWindow* comboBox) {
    if (comboBox != nullptr)
        GtkHooks::DropDownAsList(comboBox->GetHandle());
}

void MarkAsDropDown(wxWindow* popup) {
    if (popup != nullptr)
        GtkHooks::MarkAsDropDown(popup->GetHandle());
}
