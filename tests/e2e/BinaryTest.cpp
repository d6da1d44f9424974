// The built program itself under the virtual display: its main window appears with its title
// and size after the splash, and without a display it stops with a clear message.
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/process.h>
#include <wx/regex.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

// Lines of `xwininfo -root -tree` naming a window with the given title.
wxArrayString WindowsTitled(const wxString& title) {
    wxArrayString output, errors, found;
    wxExecute("xwininfo -root -tree", output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS);
    for (const wxString& line : output)
        if (line.Contains("\"" + title + "\":"))
            found.push_back(line);
    return found;
}

}  // namespace

TEST(Binary, MainWindowAppearsWithItsTitleAndSize) {
    ASSERT_TRUE(WindowsTitled("ZORVShape Surface Editor").empty()) << "one is already running";
    const long pid = wxExecute(ZORV_BINARY, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER);
    ASSERT_GT(pid, 0);

    // The splash runs for about two seconds first; the controller follows the main window.
    wxArrayString frames;
    bool controller = false;
    wxStopWatch watch;
    while (!(frames.size() == 1 && controller) && watch.Time() < 30000) {
        wxMilliSleep(200);
        frames = WindowsTitled("ZORVShape Surface Editor");
        controller = !WindowsTitled("Controller").empty();
    }
    wxProcess::Kill(static_cast<int>(pid), wxSIGTERM, wxKILL_CHILDREN);
    // The window goes with the process; until then the next test would find this one.
    const wxStopWatch closing;
    while (!WindowsTitled("ZORVShape Surface Editor").empty() && closing.Time() < 10000)
        wxMilliSleep(50);
    EXPECT_TRUE(WindowsTitled("ZORVShape Surface Editor").empty())
        << "still shown 10 s after SIGTERM";

    ASSERT_EQ(frames.size(), 1u) << "no main window within 30 s";
    EXPECT_TRUE(controller) << "the controller did not open with the window";
    // "<id> \"title\": (\"zorvshape\" ...)  WxH+X+Y": the client area is 1024 x 768 below a
    // menu bar and toolbar and above the status bar.
    wxRegEx geometry("  ([0-9]+)x([0-9]+)\\+");
    ASSERT_TRUE(geometry.Matches(frames[0])) << frames[0];
    long width = 0, height = 0;
    geometry.GetMatch(frames[0], 1).ToLong(&width);
    geometry.GetMatch(frames[0], 2).ToLong(&height);
    EXPECT_EQ(width, 1024);
    EXPECT_GT(height, 768);
}

TEST(Binary, WithoutADisplayItSaysSoAndFails) {
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env.erase("DISPLAY");
    wxArrayString output, errors;
    const long status = wxExecute(ZORV_BINARY, output, errors, wxEXEC_SYNC | wxEXEC_NOEVENTS, &env);
    EXPECT_NE(status, 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(errors[0].Contains("DISPLAY")) << errors[0];
}
