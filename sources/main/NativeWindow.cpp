// X window text properties on the toolkit's own display connection, and GTK's focus hint.
#include "main/NativeWindow.h"

#include <dlfcn.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <wx/toplevel.h>
#include <wx/utils.h>

void SetWindowTextProperty(unsigned long xwindow, const char* name, const wxString& text) {
    Display* display = wxGetX11Display();
    if (display == nullptr || xwindow == 0)
        return;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const Atom property = XInternAtom(display, name, False);
    const Atom type = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, xwindow, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.length()));
    XFlush(display);
}

void SetAcceptsFocus(wxTopLevelWindow* window, bool accepts) {
    // The toolkit has no call for GTK's accept-focus hint, and the GTK headers are not part
    // of the toolkit's development files; GTK itself is loaded with the toolkit, so look the
    // one function up there.
    using SetAcceptFocus = void (*)(void* gtkWindow, int setting);
    static const auto setAcceptFocus =
        reinterpret_cast<SetAcceptFocus>(dlsym(RTLD_DEFAULT, "gtk_window_set_accept_focus"));
    if (setAcceptFocus != nullptr && window != nullptr && window->GetHandle() != nullptr)
        setAcceptFocus(window->GetHandle(), accepts ? 1 : 0);
}
