// GUI test harness, shared by the suites that build windows: the program's own main frame in
// a real window on the virtual display, with the modal questions (file, colour and text
// dialogs, message boxes) answered by the test, real input through the toolkit's UI action
// simulator, canvas pixel read-back, and waiting for the states that input and commands lead to.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "EventLoop.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "main/ZorvFrame.h"
#include "main/ZorvGLCanvas.h"
#include "scene/World.h"

class Box;

// A main frame whose dialogs are answered from scripts and whose message boxes are recorded.
class TestFrame : public ZorvFrame {
public:
    struct Question {
        wxString message, defaultFile, wildcard;
        long style;
    };
    struct Message {
        wxString text, caption;
        long style;
    };

    TestFrame() : ZorvFrame(nullptr) {}

    void ShowMessage(const wxString& text, const wxString& caption, long style) override {
        m_Shown.push_back({text, caption, style});
    }
    // Every status text passes m_OnStatus first, so a test can look at the world as it is
    // when a text appears.
    void SetStatusText(const wxString& text, int field = 0) override {
        if (m_OnStatus)
            m_OnStatus(text, field);
        ZorvFrame::SetStatusText(text, field);
    }
    std::function<void(const wxString&, int)> m_OnStatus;

    std::deque<wxString> m_Paths;  // answers of the file dialogs; an empty one cancels
    std::vector<Question> m_Questions;
    std::vector<Message> m_Shown;
    wxColourData m_AskedColour;
    bool m_ColourConfirmed = false;
    wxColour m_ColourAnswer;
    wxString m_TextAnswer;
    int m_TextQuestions = 0;
    std::deque<bool> m_ReplaceAnswers;  // answers of the replace questions; none: no
    std::vector<wxString> m_ReplaceQuestions;

protected:
    bool AskPath(const wxString& message, const wxString& defaultFile, const wxString& wildcard,
                 long style, wxString& path) override;
    bool AskColour(wxColourData& data) override;
    wxString AskText() override {
        ++m_TextQuestions;
        return m_TextAnswer;
    }
    bool AskReplace(const wxString& path) override {
        m_ReplaceQuestions.push_back(path);
        if (m_ReplaceAnswers.empty())
            return false;
        const bool yes = m_ReplaceAnswers.front();
        m_ReplaceAnswers.pop_front();
        return yes;
    }
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A menu or tool command, as the menu bar sends it to the frame; returns once what it
    // queued (its repaint included) has run. Given times, the command is sent that many times
    // in a row, as fast as a user could choose it: their repaints merge into one.
    void Command(int id, int times = 1);
    // The test's one input simulator, made once the window is shown (making one gives the
    // keyboard focus to the active top-level window, and each costs a pause).
    wxUIActionSimulator& Sim() { return *m_Sim; }
    // Canvas-relative input through the simulator. Each returns once the canvas has seen the
    // input (a motion at the point, the button's press or release, the key's release) and
    // the work it queued has run.
    void MoveTo(int x, int y);
    void Click(int x, int y, int button = wxMOUSE_BTN_LEFT);
    void Drag(int x0, int y0, int x1, int y1);
    // A button press that GTK cannot fold into a double click with the previous one.
    void Press(int button);
    void Release(int button = wxMOUSE_BTN_LEFT);
    void Key(int key);
    // Runs the events until state holds; fails the test, naming what it waited for, when it
    // does not within kStateDeadlineMs (within moments once a wait of the test has failed).
    bool WaitFor(const std::function<bool()>& state, const wxString& what);
    // Runs what is queued for the program, the canvas's requested repaint included.
    void Settle();
    // The picture of a real paint of the canvas (read back after the paint), rows top-down.
    Picture Painted();

    World& TheWorld() { return *m_Frame->GetCanvas()->GetWorld(); }
    // Object i of the scene list (0 is the axis).
    Box* ObjectAt(size_t i);
    size_t ObjectCount() { return TheWorld().GetObjects()->GetCount(); }
    wxString Field(int i) { return m_Frame->GetStatusBar()->GetStatusText(i); }
    wxSize CanvasSize() { return m_Frame->GetCanvas()->GetClientSize(); }
    wxPoint Centre() { return wxPoint(CanvasSize().x / 2, CanvasSize().y / 2); }

    TestFrame* m_Frame = nullptr;
    std::unique_ptr<wxUIActionSimulator> m_Sim;
    wxStopWatch m_SinceLastPress;
    wxPoint m_LastPressAt;
    int m_LastButton = 0;
    bool m_WaitFailed = false;                     // a state did not come in time
    int m_Paints = 0;                              // paint events of the canvas
    int m_Chars = 0;                               // char events, which follow a skipped key
    int m_KeyUps = 0;                              // key releases the canvas saw
    int m_Motions = 0;                             // motions the canvas saw
    wxPoint m_LastMotion = wxDefaultPosition;      // where the last of them was
    std::array<int, 4> m_Presses{}, m_Releases{};  // button events the canvas saw, by button
    std::vector<std::vector<wxString>> m_Popups;   // labels of every context menu shown
};
