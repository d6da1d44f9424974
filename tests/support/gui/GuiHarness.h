// GUI test harness, shared by the suites that build windows: the program's own main frame in
// a real window on the virtual display, with the modal questions (file, colour and text
// dialogs, message boxes) answered by the test, real input through the toolkit's UI action
// simulator, canvas pixel read-back, and running the toolkit's events for a while.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <wx/colordlg.h>
#include <wx/stopwatch.h>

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

    // A menu or tool command, as the menu bar sends it to the frame.
    void Command(int id);
    // Canvas-relative input through the UI action simulator.
    void MoveTo(int x, int y);
    void Click(int x, int y, int button = wxMOUSE_BTN_LEFT);
    void Drag(int x0, int y0, int x1, int y1);
    // A button press that GTK cannot fold into a double click with the previous one.
    void Press(int button);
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
    wxStopWatch m_SinceLastPress;
    wxPoint m_LastPressAt;
    int m_LastButton = 0;
    int m_Paints = 0;                             // paint events of the canvas
    int m_Chars = 0;                              // char events, which follow a skipped key
    std::vector<std::vector<wxString>> m_Popups;  // labels of every context menu shown
};
