// GTK's focus hint and a GTK file dialog that answers without its button's pressed look,
// reached through GTK's and GObject's own calls looked up in the process (see GtkHooks.h).
#include "platform/GtkHooks.h"

#include <dlfcn.h>

#include <string>

#include "platform/Platform.h"

namespace {

// The GTK the toolkit loaded: its version, from its own version calls.
struct GtkVersion {
    int major = 0, minor = 0, micro = 0;
    bool found = false;
};

GtkVersion LoadedGtk() {
    using Get = unsigned (*)();
    const auto major = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_get_major_version"));
    const auto minor = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_get_minor_version"));
    const auto micro = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_get_micro_version"));
    GtkVersion v;
    if (major == nullptr || minor == nullptr || micro == nullptr)
        return v;
    v.major = static_cast<int>(major());
    v.minor = static_cast<int>(minor());
    v.micro = static_cast<int>(micro());
    v.found = true;
    return v;
}

std::string Describe(const GtkVersion& v) {
    return v.found ? "GTK " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                         std::to_string(v.micro)
                   : std::string("no GTK version calls");
}

// Whether the GTK loaded is one the hooks were written for: null when it is, else why not.
// The focus hint is GTK 3's public call; the dialog's hooks lean on the file chooser's
// signals and handlers of GTK 3.24.
bool GtkIs(int major, int minor, std::string& why) {
    const GtkVersion v = LoadedGtk();
    if (v.found && v.major == major && (minor < 0 || v.minor == minor))
        return true;
    why = "written for GTK " + std::to_string(major) +
          (minor < 0 ? std::string() : "." + std::to_string(minor)) + ", found " + Describe(v);
    return false;
}

// The few GTK and GObject calls the file dialog's hooks need, looked up where the toolkit
// loaded them (its development files do not include GTK's headers); all or none.
struct GtkCalls {
    using Callback = void (*)();
    using Type = unsigned long;
    unsigned long (*connect)(void*, const char*, Callback, void*, void*, int) = nullptr;
    Type (*typeFromName)(const char*) = nullptr;
    int (*isA)(void*, Type) = nullptr;
    void (*forall)(void*, void (*)(void*, void*), void*) = nullptr;
    int (*activatesDefault)(void*) = nullptr;
    void* (*toplevel)(void*) = nullptr;
    void* (*defaultWidget)(void*) = nullptr;
    int (*sensitive)(void*) = nullptr;
    void (*clicked)(void*) = nullptr;
    void (*stopEmission)(void*, const char*) = nullptr;
    void (*respond)(void*, int) = nullptr;
    int (*responseFor)(void*, void*) = nullptr;
    unsigned (*signalLookup)(const char*, Type) = nullptr;
    unsigned (*blockMatched)(void*, int, unsigned, unsigned, void*, void*, void*) = nullptr;
    int (*activateDefault)(void*) = nullptr;
    void* (*focus)(void*) = nullptr;
    int (*keyval)(const void*, unsigned*) = nullptr;
    int (*state)(const void*, unsigned*) = nullptr;
    unsigned (*shortcutModifiers)() = nullptr;
    void* (*getData)(void*, const char*) = nullptr;
    void (*setData)(void*, const char*, void*) = nullptr;
    bool found = false;
};

template <typename Function>
bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

// One public GTK 3 call, looked up where the toolkit loaded it; null, said once as what the
// program then does instead, when GTK 3 or the call is missing.
template <typename Function>
Function Gtk3Call(const char* name, const char* what, const char* instead) {
    Function call = nullptr;
    std::string why;
    if (!Find(call, name))
        why = std::string("GTK has no ") + name;
    if (call == nullptr || !GtkIs(3, -1, why)) {
        Platform::Decline(what, why, instead);
        return nullptr;
    }
    return call;
}

const GtkCalls& Gtk() {
    static const GtkCalls calls = [] {
        GtkCalls c;
        std::string why;
        if (!GtkIs(3, 24, why)) {
            Platform::Decline("the file dialog's answer without the press delay", why,
                              "GTK's own dialog");
            return c;
        }
        c.found =
            Find(c.connect, "g_signal_connect_data") && Find(c.typeFromName, "g_type_from_name") &&
            Find(c.isA, "g_type_check_instance_is_a") && Find(c.forall, "gtk_container_forall") &&
            Find(c.activatesDefault, "gtk_entry_get_activates_default") &&
            Find(c.toplevel, "gtk_widget_get_toplevel") &&
            Find(c.defaultWidget, "gtk_window_get_default_widget") &&
            Find(c.sensitive, "gtk_widget_is_sensitive") && Find(c.clicked, "gtk_button_clicked") &&
            Find(c.stopEmission, "g_signal_stop_emission_by_name") &&
            Find(c.respond, "gtk_dialog_response") &&
            Find(c.responseFor, "gtk_dialog_get_response_for_widget") &&
            Find(c.signalLookup, "g_signal_lookup") &&
            Find(c.blockMatched, "g_signal_handlers_block_matched") &&
            Find(c.activateDefault, "gtk_window_activate_default") &&
            Find(c.focus, "gtk_window_get_focus") && Find(c.keyval, "gdk_event_get_keyval") &&
            Find(c.state, "gdk_event_get_state") &&
            Find(c.shortcutModifiers, "gtk_accelerator_get_default_mod_mask") &&
            Find(c.getData, "g_object_get_data") && Find(c.setData, "g_object_set_data");
        if (!c.found)
            Platform::Decline("the file dialog's answer without the press delay",
                              "a GTK or GObject call is missing", "GTK's own dialog");
        return c;
    }();
    return calls;
}

bool IsA(void* widget, const char* type) {
    const GtkCalls::Type t = Gtk().typeFromName(type);
    return t != 0 && Gtk().isA(widget, t) != 0;
}

// The window's default widget when it is a button that a click would press, else null.
void* ClickableDefault(void* window) {
    const GtkCalls& gtk = Gtk();
    void* button = window != nullptr ? gtk.defaultWidget(window) : nullptr;
    return button != nullptr && gtk.sensitive(button) && IsA(button, "GtkButton") ? button
                                                                                  : nullptr;
}

// Return in the name field: GTK activates the default button, which shows itself pressed
// for 250 ms before it clicks. Click it at once, as a pointer's click does.
void OnEntryActivate(void* entry, void*) {
    const GtkCalls& gtk = Gtk();
    void* button = ClickableDefault(gtk.activatesDefault(entry) ? gtk.toplevel(entry) : nullptr);
    if (button == nullptr)
        return;
    gtk.stopEmission(entry, "activate");
    gtk.clicked(button);
}

// Once the chooser has checked the name (and asked before replacing a file), it answers by
// activating the default button again: another 250 ms. The dialog's own handler has already
// marked the answer as checked, so give that answer now; the button's pending click dies
// with the dialog.
void OnResponseRequested(void*, void* dialog) {
    const GtkCalls& gtk = Gtk();
    void* button = gtk.defaultWidget(dialog);
    if (button == nullptr || !gtk.sensitive(button))
        return;
    const int response = gtk.responseFor(dialog, button);
    if (response != -1)  // GTK_RESPONSE_NONE: not one of the dialog's buttons
        gtk.respond(dialog, response);
}

void HookEntry(void* entry) {
    static const char kHooked[] = "zorv-answers-at-once";
    const GtkCalls& gtk = Gtk();
    if (gtk.getData(entry, kHooked) != nullptr)
        return;
    gtk.setData(entry, kHooked, const_cast<char*>(kHooked));
    gtk.connect(entry, "activate", reinterpret_cast<GtkCalls::Callback>(&OnEntryActivate), nullptr,
                nullptr, 0);
}

// The Open dialog's name field is made only when typing begins, after the dialog was hooked:
// it is hooked when it takes the focus.
void OnFocusChanged(void*, void* widget, void*) {
    if (widget != nullptr && IsA(widget, "GtkEntry"))
        HookEntry(widget);
}

// A file activated in the chooser's list (Return on a search result or a row, a double click):
// the dialog's own handler activates its default button, pressed for 250 ms. It is blocked
// (HookFileDialog); this one clicks the button, or activates the default as the dialog did.
void OnFileActivated(void*, void* dialog) {
    const GtkCalls& gtk = Gtk();
    if (void* button = ClickableDefault(dialog))
        gtk.clicked(button);
    else
        gtk.activateDefault(dialog);
}

// Return in the chooser's list of files (on a search result or a selected row): the list's
// own handler activates the default button, pressed for 250 ms. The dialog sees the key
// before any of its widgets; with the list focused it clicks the button instead.
int OnDialogKey(void* dialog, void* event, void*) {
    const GtkCalls& gtk = Gtk();
    unsigned key = 0, modifiers = 0;
    if (!gtk.keyval(event, &key) || !gtk.state(event, &modifiers))
        return 0;
    constexpr unsigned kReturn = 0xff0d, kKeypadEnter = 0xff8d, kIsoEnter = 0xfe34;  // keysyms
    if ((key != kReturn && key != kKeypadEnter && key != kIsoEnter) ||
        (modifiers & gtk.shortcutModifiers()) != 0)
        return 0;
    void* focused = gtk.focus(dialog);
    void* button = ClickableDefault(dialog);
    if (focused == nullptr || !IsA(focused, "GtkTreeView") || button == nullptr)
        return 0;
    gtk.clicked(button);
    return 1;
}

void HookFileDialog(void* widget, void* dialog) {
    const GtkCalls& gtk = Gtk();
    using Callback = GtkCalls::Callback;
    if (IsA(widget, "GtkEntry"))
        HookEntry(widget);
    if (IsA(widget, "GtkFileChooserWidget")) {
        gtk.connect(widget, "response-requested", reinterpret_cast<Callback>(&OnResponseRequested),
                    dialog, nullptr, 0);
        // The dialog's handler of a file activated is the one connected with the dialog as its
        // data; only when it is found and blocked does ours take its place.
        constexpr int kMatchIdAndData = 1 | 16;  // G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA
        const unsigned activated =
            gtk.signalLookup("file-activated", gtk.typeFromName("GtkFileChooserWidget"));
        if (activated != 0 &&
            gtk.blockMatched(widget, kMatchIdAndData, activated, 0, nullptr, nullptr, dialog) > 0)
            gtk.connect(widget, "file-activated", reinterpret_cast<Callback>(&OnFileActivated),
                        dialog, nullptr, 0);
    }
    if (IsA(widget, "GtkContainer"))
        gtk.forall(
            widget, [](void* child, void* d) { HookFileDialog(child, d); }, dialog);
}

}  // namespace

namespace GtkHooks {

void SetAcceptsFocus(void* gtkWindow, bool accepts) {
    if (!Platform::UsesWorkarounds() || gtkWindow == nullptr)
        return;
    using SetAcceptFocus = void (*)(void* gtkWindow, int setting);
    static const auto setAcceptFocus =
        Gtk3Call<SetAcceptFocus>("gtk_window_set_accept_focus", "the tool palette's focus hint",
                                 "the palette takes the focus when clicked");
    if (setAcceptFocus != nullptr)
        setAcceptFocus(gtkWindow, accepts ? 1 : 0);
}

void MarkAsDropDown(void* gtkWindow) {
    if (gtkWindow == nullptr)
        return;
    using SetTypeHint = void (*)(void* gtkWindow, int hint);
    constexpr int kComboHint = 12;  // GDK_WINDOW_TYPE_HINT_COMBO
    static const auto setTypeHint =
        Gtk3Call<SetTypeHint>("gtk_window_set_type_hint", "the drop-down list's window type",
                              "the list is an ordinary popup window");
    if (setTypeHint != nullptr)
        setTypeHint(gtkWindow, kComboHint);
}

void AnswerWithoutPressDelay(void* dialog) {
    if (!Platform::UsesWorkarounds() || dialog == nullptr || !Gtk().found ||
        !IsA(dialog, "GtkFileChooserDialog"))
        return;
    HookFileDialog(dialog, dialog);
    Gtk().connect(dialog, "set-focus", reinterpret_cast<GtkCalls::Callback>(&OnFocusChanged),
                  nullptr, nullptr, 0);
    Gtk().connect(dialog, "key-press-event", reinterpret_cast<GtkCalls::Callback>(&OnDialogKey),
                  nullptr, nullptr, 0);
}

void DropDownAsList(void* combo) {
    if (!Platform::UsesWorkarounds() || combo == nullptr)
        return;
    struct Calls {
        unsigned long (*typeFromName)(const char*) = nullptr;
        int (*isA)(void*, unsigned long) = nullptr;
        void* (*newProvider)() = nullptr;
        int (*load)(void*, const char*, long, void**) = nullptr;
        void* (*styleContext)(void*) = nullptr;
        void (*addProvider)(void*, void*, unsigned) = nullptr;
        void (*unref)(void*) = nullptr;
        void (*styleGet)(void*, const char*, ...) = nullptr;
        bool found = false;
    };
    static const char* const kWhat = "the object selector's list as a scrolled list";
    static const char* const kInstead = "GTK's menu of one item per row";
    static const Calls gtk = [] {
        Calls c;
        std::string why;
        if (!GtkIs(3, -1, why)) {
            Platform::Decline(kWhat, why, kInstead);
            return c;
        }
        c.found = Find(c.typeFromName, "g_type_from_name") &&
                  Find(c.isA, "g_type_check_instance_is_a") &&
                  Find(c.newProvider, "gtk_css_provider_new") &&
                  Find(c.load, "gtk_css_provider_load_from_data") &&
                  Find(c.styleContext, "gtk_widget_get_style_context") &&
                  Find(c.addProvider, "gtk_style_context_add_provider") &&
                  Find(c.unref, "g_object_unref") && Find(c.styleGet, "gtk_widget_style_get");
        if (!c.found)
            Platform::Decline(kWhat, "a GTK or GObject call is missing", kInstead);
        return c;
    }();
    if (!gtk.found)
        return;
    const unsigned long comboType = gtk.typeFromName("GtkComboBox");
    if (comboType == 0 || !gtk.isA(combo, comboType))
        return;
    // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION: above the theme's, for this widget only.
    constexpr unsigned kApplication = 600;
    static const char kSheet[] = "combobox { -GtkComboBox-appears-as-list: 1; }";
    void* provider = gtk.newProvider();
    const bool loaded = gtk.load(provider, kSheet, -1, nullptr) != 0;
    if (loaded)
        gtk.addProvider(gtk.styleContext(combo), provider, kApplication);
    gtk.unref(provider);
    int asList = 0;
    gtk.styleGet(combo, "appears-as-list", &asList, nullptr);
    if (!loaded || !asList)
        Platform::Decline(
            kWhat,
            loaded ? "the combo box does not read the style as set" : "GTK took no style sheet",
            kInstead);
}

}  // namespace GtkHooks
