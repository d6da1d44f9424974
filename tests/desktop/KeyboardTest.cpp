// The keyboard as a person uses it: the editor's shortcuts, the about box closed with a key,
// and a new window that comes up in front, ready for the keys.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "Desktop.h"

using namespace desktop;

namespace {

// Where w lies in the window manager's stacking order (higher is nearer the top); -1 if not.
int StackPosition(Window w) {
    const std::vector<Window> order = StackingOrder();
    const auto at = std::find(order.begin(), order.end(), w);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

bool ActiveAndOnTopOf(Window top, Window below) {
    return ActiveWindow() == top && StackPosition(top) > StackPosition(below);
}

// The window fresh comes up active and in front of old, and stays so once the program has
// handled input given after the command. The old window's own follow-up to a menu command
// (the keys back to its canvas) would raise it again tens of milliseconds after the new one
// came up; a wait for the first moment of the right state alone would not see that.
::testing::AssertionResult ComesUpInFront(Window fresh, Window old, const std::string& how) {
    auto up = WaitUntil([&] { return ActiveAndOnTopOf(fresh, old); },
                        "the window of " + how + " to be active and in front");
    if (!up)
        return up << " (active " << ActiveWindow() << ", new " << fresh << " at "
                  << StackPosition(fresh) << ", old at " << StackPosition(old) << ")";
    const auto seen = Frame(fresh).Hover(100, 100);
    if (!seen)
        return seen;
    // Nothing more to wait for when all is well: the old window's request, if it comes, has
    // reached the window manager by now, so a short watch shows it.
    if (WaitUntil([&] { return !ActiveAndOnTopOf(fresh, old); }, "", 1000))
        return ::testing::AssertionFailure()
               << "the window of " << how << " lost the front: active " << ActiveWindow()
               << ", new " << fresh << " at " << StackPosition(fresh) << ", old at "
               << StackPosition(old);
    return ::testing::AssertionSuccess();
}

// A dialog titled title opens and takes the keys; Esc closes it again.
::testing::AssertionResult OpensAndClosesWithEsc(App& app, const std::string& title) {
    const auto opened = WaitUntil([&] { return !WindowsTitled(app.Pid(), title).empty(); },
                                  "the dialog \"" + title + "\" to open");
    if (!opened)
        return opened;
    const Window dialog = WindowsTitled(app.Pid(), title)[0];
    const auto active = WaitUntil([&] { return ActiveWindow() == dialog; },
                                  "the dialog \"" + title + "\" to take the keys");
    if (!active)
        return active;
    Key("Escape");
    return WaitUntil([&] { return WindowsTitled(app.Pid(), title).empty(); },
                     "Esc to close the dialog \"" + title + "\"");
}

}  // namespace

TEST(Keyboard, TheAboutBoxClosesWithEscAndWithReturn) {
    App app;
    const auto frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    const std::string title = "About ZORVShape v1.41r";
    for (const char* key : {"Escape", "Return", "KP_Enter"}) {
        ASSERT_TRUE(frame.Activate());
        frame.Menu("alt+a", "a");
        ASSERT_TRUE(
            WaitUntil([&] { return !WindowsTitled(app.Pid(), title).empty(); }, "the about box"));
        const Window about = WindowsTitled(app.Pid(), title)[0];
        ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == about; }, "the about box's focus"));
        Key(key);
        EXPECT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), title).empty(); },
                              std::string(key) + " to close the about box", 3000));
        if (!WindowsTitled(app.Pid(), title).empty())
            CloseByWindowManager(about);
        ASSERT_TRUE(WaitUntil([&] { return WindowsTitled(app.Pid(), title).empty(); },
                              "the about box to close"));
    }
}

TEST(Keyboard, ANewWindowOpensActiveAndInFrontOfTheOneItCameFrom) {
    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame first(frames[0]);

    // From the keyboard, in the window as it opened.
    ASSERT_TRUE(
        WaitUntil([&] { return ActiveWindow() == first.Id(); }, "the first window's focus"));
    Key("ctrl+n");
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(ComesUpInFront(frames[1], frames[0], "ctrl+n"));

    // From the first window's menu, once it has the keys again.
    ASSERT_TRUE(first.Activate());
    first.Menu("alt+a", "n");
    frames = app.WaitForFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(ComesUpInFront(frames[2], frames[0], "the menu's New"));

    // The new window has the keys: its shortcut opens the next one from it.
    Key("ctrl+n");
    frames = app.WaitForFrames(4);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(ComesUpInFront(frames[3], frames[2], "ctrl+n in the new window"));
}

TEST(Keyboard, TheEditorsShortcutsReachTheirCommands) {
    App app;
    std::vector<Window> frames = app.WaitForFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    const Frame frame(frames[0]);
    ASSERT_TRUE(frame.Activate());
    frame.Menu("alt+s", "s");
    ASSERT_TRUE(frame.WaitForObjects(2));

    // Each key leaves its command's message in status field 4, different from the last one's.
    const struct {
        const char* chord;
        const char* status;
    } commands[] = {
        {"ctrl+z", "Just undone!"},       {"ctrl+y", "Just redone!"},   {"ctrl+z", "Just undone!"},
        {"shift+ctrl+z", "Just redone!"}, {"ctrl+x", "Ready to paste"},
    };
    for (const auto& c : commands) {
        Key(c.chord);
        EXPECT_TRUE(frame.WaitForStatus(4, c.status, 3000))
            << c.chord << " gave \"" << frame.StatusField(4) << "\"";
    }
    EXPECT_TRUE(frame.WaitForObjects(1)) << "ctrl+x did not cut the sphere";
    Key("ctrl+v");
    EXPECT_TRUE(frame.WaitForObjects(2)) << "ctrl+v did not paste";
    Key("ctrl+z");
    ASSERT_TRUE(frame.WaitForStatus(4, "Just undone!", 3000));
    Key("ctrl+c");
    EXPECT_TRUE(frame.WaitForStatus(4, "Ready to paste", 3000)) << "ctrl+c did not copy";

    // The keys that open a dialog: each opens it, and Esc closes it.
    const struct {
        const char* chord;
        const char* title;
    } dialogs[] = {{"shift+ctrl+s", "Save XML ZORV format as "},
                   {"ctrl+o", "Open XML ZORV format"},
                   // "Sorry, nothing to save" in a fresh window: GTK's box has no title.
                   {"ctrl+s", ""},
                   {"F1", "ZORVShape v1.41r HELP"}};
    for (const auto& d : dialogs) {
        ASSERT_TRUE(frame.Activate());
        Key(d.chord);
        EXPECT_TRUE(OpensAndClosesWithEsc(app, d.title)) << d.chord << ": " << d.title;
    }

    // A window opened and closed again from the keyboard; no quit key closes the last one.
    ASSERT_TRUE(frame.Activate());
    Key("ctrl+n");
    frames = app.WaitForFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_TRUE(Frame(frames[1]).Activate());
    Key("ctrl+w");
    EXPECT_TRUE(WaitUntil([&] { return app.Frames().size() == 1; }, "ctrl+w to close the window"));
    ASSERT_TRUE(frame.Activate());
    Key("ctrl+q");
    Key("ctrl+z");
    EXPECT_TRUE(frame.WaitForStatus(4, "Just undone!", 3000)) << "the window went with ctrl+q";
    EXPECT_EQ(app.Frames().size(), 1u);
}
