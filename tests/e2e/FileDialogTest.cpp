// The real file dialogs of the built program, under a window manager and driven by XTest
// input (xdotool) as a person would: the name typed into Save As or Export is the file that is
// written, with the format's extension when the name has none and never a second one.
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "TempDir.h"
#include "WindowSearch.h"

// Last: its macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>

namespace {

// The first line a command prints (empty when it prints nothing).
wxString FirstLine(const wxString& command) {
    wxArrayString output, errors;
    wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    return output.empty() ? wxString() : output[0];
}

bool Has(const char* program) {
    return !FirstLine(wxString("sh -c 'command -v ") + program + "'").empty();
}

bool WindowShown(const wxString& title) {
    return !FirstLine("xdotool search --onlyvisible --name '" + title + "'").empty();
}

// Whether the X window is mapped and viewable; false too once it is destroyed.
bool Shown(Display* display, Window window) {
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes;
    const Status found = XGetWindowAttributes(display, window, &attributes);
    XSetErrorHandler(previous);
    return found != 0 && attributes.map_state == IsViewable;
}

// Milliseconds from before xdotool sends input until the dialog's window is gone (5 s at
// most), or -1 when dialog names no window. The window is asked of the X server directly: a
// poll costs a round trip, not a process, which on a loaded machine took tens of milliseconds.
long MsUntilGone(const wxString& dialog, const wxString& input) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    unsigned long id = 0;
    if (!display || !dialog.ToULong(&id))
        return -1;
    wxStopWatch watch;
    wxExecute("xdotool " + input, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    while (Shown(display.get(), id) && watch.Time() < 5000)
        wxMilliSleep(2);
    return watch.Time();
}

::testing::AssertionResult WaitForFile(const wxString& path) {
    wxStopWatch watch;
    while (!wxFileExists(path) && watch.Time() < 10000)
        wxMilliSleep(50);
    if (wxFileExists(path))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "waited 10000 ms for " << path.utf8_str() << " to be written";
}

}  // namespace

class FileDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Has("xdotool"))
            return;
        s_Dir = new TempDir("zorvdialogs");
        // The dialogs add what they open and save to the desktop's recent files: those of a
        // scratch data folder of the test's, not the list of whoever runs it.
        s_Data = new TempDir("zorvdata");
        // A window manager places and focuses the dialogs as on a desktop.
        if (Has("openbox") && FirstLine("xprop -root _NET_SUPPORTING_WM_CHECK").Contains("not"))
            s_WindowManager = wxExecute("openbox", wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
        wxExecuteEnv env;
        wxGetEnvMap(&env.env);
        env.cwd = s_Dir->Path();  // the dialogs open in the current folder
        env.env["XDG_DATA_HOME"] = s_Data->Path();
        s_Editor = wxExecute(ZORV_BINARY, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
        s_Main = WaitForVisibleWindow("ZORVShape Surface Editor", 30, &s_Why);
    }

    static void TearDownTestSuite() {
        if (s_Editor > 0)
            wxProcess::Kill(static_cast<int>(s_Editor), wxSIGTERM, wxKILL_CHILDREN);
        if (s_WindowManager > 0)
            wxProcess::Kill(static_cast<int>(s_WindowManager), wxSIGTERM, wxKILL_CHILDREN);
        delete s_Dir;
        s_Dir = nullptr;
        delete s_Data;
        s_Data = nullptr;
    }

    void SetUp() override {
        if (!Has("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_FALSE(s_Main.empty()) << "no main window within 30 s: " << s_Why;
    }

    // Opens menu and item by their mnemonics (Alt+menu, then item) and waits for the dialog
    // titled title; a keystroke that came before the menu was open is tried again.
    wxString OpenDialog(const char* menu, const char* item, const wxString& title) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            wxExecute("xdotool windowactivate --sync " + s_Main + " windowfocus --sync " + s_Main,
                      wxEXEC_SYNC | wxEXEC_NOEVENTS);
            wxExecute(wxString("xdotool key alt+") + menu + " sleep 0.3 key " + item,
                      wxEXEC_SYNC | wxEXEC_NOEVENTS);
            const wxString dialog = WaitForVisibleWindow(title, 3);
            if (!dialog.empty())
                return dialog;
            wxExecute("xdotool key Escape Escape", wxEXEC_SYNC | wxEXEC_NOEVENTS);
        }
        return wxString();
    }

    // Types over what the dialog selected in its name field, as a person does, and confirms.
    void TypeName(const wxString& dialog, const wxString& typed) {
        Type(dialog, typed);
        wxExecute("xdotool key Return", wxEXEC_SYNC | wxEXEC_NOEVENTS);
    }
    void Type(const wxString& dialog, const wxString& typed) {
        wxExecute("xdotool windowfocus --sync " + dialog + " type --delay 20 " + typed,
                  wxEXEC_SYNC | wxEXEC_NOEVENTS);
    }

    static TempDir* s_Dir;   // the editor's working folder, where its dialogs open
    static TempDir* s_Data;  // its XDG_DATA_HOME, where the desktop's recent files are kept
    static wxString s_Main;
    static wxString s_Why;  // why the main window was not found
    static long s_Editor, s_WindowManager;
};

TempDir* FileDialogTest::s_Dir = nullptr;
TempDir* FileDialogTest::s_Data = nullptr;
wxString FileDialogTest::s_Main;
wxString FileDialogTest::s_Why;
long FileDialogTest::s_Editor = 0, FileDialogTest::s_WindowManager = 0;

TEST_F(FileDialogTest, TypedNamesGetTheFormatsExtensionOnlyWhenTheyHaveNone) {
    struct Case {
        const char* menu;
        const char* item;
        const char* title;
        const char* typed;
        const char* written;
    };
    // GTK selects the part of the offered name before its extension: typing "t1.xml" over
    // "file.xml" used to give "t1.xml.xml".
    const Case cases[] = {
        {"a", "v", "Save XML ZORV format as", "t1.xml", "t1.xml"},
        {"a", "v", "Save XML ZORV format as", "T2.XML", "T2.XML"},
        {"a", "v", "Save XML ZORV format as", "t3", "t3.xml"},
        {"x", "j", "Save a image file as", "pic", "pic.jpg"},
        {"x", "p", "Save a image file as", "shot.png", "shot.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const wxString dialog = OpenDialog(c.menu, c.item, c.title);
        ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
        TypeName(dialog, c.typed);
        EXPECT_TRUE(WaitForFile(s_Dir->File(c.written)));
        ASSERT_FALSE(WindowShown(c.title)) << "the dialog is still open";
    }
    wxArrayString files;
    wxDir::GetAllFiles(s_Dir->Path(), &files, wxEmptyString, wxDIR_FILES);
    EXPECT_EQ(files.size(), std::size(cases)) << wxJoin(files, ' ');
}

// The scene exports through the real menu and dialog: a sphere made from the Surface menu,
// then Export Canvas > Export scene as OBJ and as STL with bare names. The files written are
// the named ones with the format's extension (and the OBJ's materials beside it), and assimp
// reads the sphere back from both.
TEST_F(FileDialogTest, SceneExportsWriteTheTypedNameInTheirFormat) {
    wxExecute("xdotool windowactivate --sync " + s_Main + " windowfocus --sync " + s_Main +
                  " key alt+s sleep 0.3 key s",
              wxEXEC_SYNC | wxEXEC_NOEVENTS);
    struct Case {
        const char* item;
        const char* title;
        const char* typed;
        const char* written;
    } const cases[] = {
        {"o", "Export the scene as OBJ", "mesh", "mesh.obj"},
        {"s", "Export the scene as STL", "mesh", "mesh.stl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const wxString dialog = OpenDialog("x", c.item, c.title);
        ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
        TypeName(dialog, c.typed);
        ASSERT_TRUE(WaitForFile(s_Dir->File(c.written)));
        ASSERT_FALSE(WindowShown(c.title)) << "the dialog is still open";
        // The file appears when it is renamed into place, complete.
        wxArrayString output, errors;
        wxExecute("assimp info " + s_Dir->File(c.written), output, errors,
                  wxEXEC_SYNC | wxEXEC_NOEVENTS);
        const wxString report = wxJoin(output, '\n');
        EXPECT_TRUE(report.Contains("Faces:              1740")) << report;
    }
    EXPECT_TRUE(wxFileExists(s_Dir->File("mesh.mtl")));
}

// Return in the name field closes the dialog at once: GTK shows its default button pressed
// for 250 ms each time it is activated rather than clicked, and it was activated twice on
// the way out (half a second before the window was free). A name that exists is still asked
// about, and Return in that question (its default: replace) writes over the file.
TEST_F(FileDialogTest, ReturnClosesTheDialogAtOnceAndAnExistingFileIsAskedAbout) {
    const char* title = "Save XML ZORV format as";
    const wxString path = s_Dir->File("quick.xml");
    wxString dialog = OpenDialog("a", "v", title);
    ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
    Type(dialog, "quick.xml");
    // Timed from before the key is sent, as in the Open dialog's test below: a button still
    // pressed once would keep the dialog for 250 ms after the key, however fast the machine.
    const long closed = MsUntilGone(dialog, "key Return");
    ASSERT_TRUE(WaitForFile(path));
    ASSERT_GE(closed, 0);
    EXPECT_LT(closed, 240) << "ms from before Return until the dialog was gone";
    // The document saved is among the desktop's recent files, as every program's saves are;
    // the list is the test's own (no file there: the dialog wrote to the user's list).
    const wxString recent = s_Data->File("recently-used.xbel");
    wxStopWatch watch;
    wxString listed;
    while (!listed.Contains("/quick.xml\"") && watch.Time() < 5000) {
        wxMilliSleep(50);
        wxFile list;
        if (wxFileExists(recent) && list.Open(recent))
            list.ReadAll(&listed);
    }
    EXPECT_TRUE(listed.Contains("/quick.xml\"")) << "not in " << recent << ":\n" << listed;

    ASSERT_TRUE(wxFile(path, wxFile::write).Write("old"));
    dialog = OpenDialog("a", "v", title);
    ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
    TypeName(dialog, "quick.xml");
    watch.Start();
    wxString active = dialog;
    while ((active == dialog || active == s_Main) && watch.Time() < 5000) {
        wxMilliSleep(20);
        active = FirstLine("xdotool getactivewindow");
    }
    ASSERT_NE(active, dialog) << "no question before replacing the file";
    EXPECT_EQ(wxFileName::GetSize(path), 3u) << "written before the question was answered";
    wxExecute("xdotool key Return", wxEXEC_SYNC | wxEXEC_NOEVENTS);
    watch.Start();
    while ((wxFileName::GetSize(path) == 3u || WindowShown(title)) && watch.Time() < 10000)
        wxMilliSleep(20);
    EXPECT_GT(wxFileName::GetSize(path), 3u) << "the file was not replaced";
    EXPECT_FALSE(WindowShown(title)) << "the dialog is still open";
    wxRemoveFile(path);
}

// The Open dialog too, by the ways that activated its default button (pressed for 250 ms
// before the dialog went): a path typed into the location field, which GTK makes once typing
// begins, Return on a file the list's search found, and a double click on a file in the list.
// The document is opened each time.
TEST_F(FileDialogTest, TheOpenDialogClosesAtOnce) {
    const char* title = "Open XML ZORV format";
    // Each way in two steps, half a second apart: into the dialog's window (%s), then the
    // input that opens (its own xdotool run: chained after a window, xdotool sends the keys
    // to that window instead of typing them, and GTK does not take them as typed).
    struct Case {
        const char* way;
        const char* file;
        const char* first;
        const char* then;
        long bound;  // ms from before `then` until the dialog is gone
    } const cases[] = {
        // The field completes what is typed: Return once it has settled, as a person does.
        {"typed path", "typed.xml", "windowfocus --sync %s type --delay 20 ./typed.xml",
         "key Return", 240},
        // A name typed over the list searches for it; Return opens the file found.
        {"typed name", "searched.xml", "windowfocus --sync %s type --delay 20 searched.xml",
         "key Return", 240},
        // The list's first row (digits sort before the other documents' letters), selected
        // first so that the double click only opens it.
        {"double click", "0-clicked.xml", "mousemove --window %s 300 83 sleep 0.3 click 1",
         "click --repeat 2 --delay 80 1", 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_TRUE(wxFile(s_Dir->File(c.file), wxFile::write)
                        .Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zorvroot "
                               "version=\"1.0\">\n\n</zorvroot>\n"));
        const wxString dialog = OpenDialog("a", "o", title);
        ASSERT_FALSE(dialog.empty()) << "the dialog did not open";
        wxExecute("xdotool " + wxString::Format(c.first, dialog), wxEXEC_SYNC | wxEXEC_NOEVENTS);
        wxMilliSleep(500);
        // Timed from before the input is sent: a dialog that still pressed its button first
        // clicks it 250 ms after taking the input, so it cannot be gone sooner than that
        // however fast the machine (nor within 330 ms of a double click's first press);
        // without the delay the input's own run (xdotool waits 80 ms after each of the
        // double click's clicks) and the close take well under the bounds, also when loaded.
        const long gone = MsUntilGone(dialog, c.then);
        ASSERT_GE(gone, 0);
        EXPECT_LT(gone, c.bound) << "ms from the last input until the dialog was gone";
        // The main window's title names the document opened.
        wxStopWatch watch;
        while (!FirstLine("xdotool getwindowname " + s_Main).StartsWith(c.file) &&
               watch.Time() < 10000)
            wxMilliSleep(20);
        EXPECT_TRUE(FirstLine("xdotool getwindowname " + s_Main).StartsWith(c.file))
            << "the document was not opened";
    }
}
