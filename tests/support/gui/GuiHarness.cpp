// The GUI harness: frames placed where the simulated pointer can reach them, their dialogs
// answered by the test, simulated input and read-back helpers.
#include "GuiHarness.h"

#include <GL/gl.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "main/ZorvApp.h"

bool TestFrame::AskPath(const wxString& message, const wxString& defaultFile,
                        const wxString& wildcard, long style, wxString& path) {
    m_Questions.push_back({message, defaultFile, wildcard, style});
    if (m_Paths.empty())
        return false;
    path = m_Paths.front();
    m_Paths.pop_front();
    return !path.empty();
}

bool TestFrame::AskColour(wxColourData& data) {
    m_AskedColour = data;
    if (!m_ColourConfirmed)
        return false;
    data.SetColour(m_ColourAnswer);
    return true;
}

void GuiTest::SetUp() {
    ASSERT_NE(dynamic_cast<ZorvApp*>(wxTheApp), nullptr);
    m_Frame = new TestFrame;
    m_Frame->Move(0, 0);
    // The controller opens over the window; put it beside the canvas so that it takes no
    // simulated click meant for the canvas.
    for (wxWindow* child : m_Frame->GetChildren())
        if (dynamic_cast<wxDialog*>(child))
            child->Move(1250, 40);
    m_Frame->Raise();
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        ++m_Paints;
        event.Skip();
    });
    canvas->Bind(wxEVT_CHAR, [this](wxKeyEvent&) { ++m_Chars; });
    canvas->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        ++m_KeyUps;
        event.Skip();
    });
    // What the canvas saw of the pointer, so that input can wait until it has arrived. Bound
    // handlers run before the canvas's own, which still get every event.
    canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        ++m_Motions;
        m_LastMotion = event.GetPosition();
        event.Skip();
    });
    const auto count = [](std::array<int, 4>& counts) {
        return [&counts](wxMouseEvent& event) {
            const int button = event.GetButton();
            if (button > 0 && button < static_cast<int>(counts.size()))
                ++counts[button];
            event.Skip();
        };
    };
    // A press that GTK takes for the second of a double click arrives as a double click.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN,
                             wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK})
        canvas->Bind(type, count(m_Presses));
    for (const auto& type : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP})
        canvas->Bind(type, count(m_Releases));
    // A context menu is recorded and dismissed as soon as it opens: PopupMenu runs its own
    // modal loop until then.
    canvas->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        std::vector<wxString> labels;
        if (wxMenu* menu = event.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        m_Popups.push_back(labels);
        Sim().Char(WXK_ESCAPE);
    });
    ASSERT_TRUE(WaitFor([&] { return canvas->GetXWindow() != 0 && m_Paints > 0; },
                        "the new window's first paint"));
    // Made now, the simulator gives the shown window the keyboard focus.
    m_Sim = std::make_unique<wxUIActionSimulator>();
    Settle();
}

void GuiTest::TearDown() {
    if (m_Frame)
        DestroyNow(m_Frame);
    m_Frame = nullptr;
    // Let the pointer leave the canvas so that the next window starts from a known state.
    if (m_Sim)
        m_Sim->MouseMove(1590, 1190);
    m_Sim.reset();
    Settle();
}

bool GuiTest::WaitFor(const std::function<bool()>& state, const wxString& what) {
    // After one state that never came, the rest of the test would mostly wait in vain: the
    // later waits give it a moment only, so that a broken window fails in seconds, not hours.
    const int deadline = m_WaitFailed ? 200 : kStateDeadlineMs;
    const ::testing::AssertionResult waited =
        PumpUntil(state, std::string(what.utf8_str()), deadline);
    if (waited)
        return true;
    ADD_FAILURE() << waited.message();
    m_WaitFailed = true;
    return false;
}

void GuiTest::Settle() {
    ::Settle(m_Frame != nullptr ? m_Frame->GetCanvas() : nullptr);
}

void GuiTest::Command(int id, int times) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_Frame);
    for (int i = 0; i < times; ++i)
        m_Frame->ProcessWindowEvent(event);
    Settle();
}

void GuiTest::MoveTo(int x, int y) {
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const wxPoint target = canvas->ClientToScreen(wxPoint(x, y));
    // A pointer already there makes no motion; one outside the canvas reaches it only while
    // a button is held (the canvas has the pointer then).
    const bool moves = wxGetMousePosition() != target;
    const bool reaches =
        canvas->GetClientRect().Contains(x, y) || wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY);
    const int seen = m_Motions;
    Sim().MouseMove(target);
    if (moves && reaches)
        WaitFor([&] { return m_Motions > seen && m_LastMotion == wxPoint(x, y); },
                wxString::Format("a motion of the canvas at (%d, %d)", x, y));
    Settle();
}

void GuiTest::Press(int button) {
    // GTK folds a second press within the double-click time into a double click, which the
    // canvas does not treat as a press: keep presses apart.
    const wxPoint at = wxGetMousePosition();
    const wxPoint moved = at - m_LastPressAt;
    const long wait = 450 - m_SinceLastPress.Time();
    if (button == m_LastButton && std::abs(moved.x) <= 8 && std::abs(moved.y) <= 8 && wait > 0)
        Pump(static_cast<int>(wait));
    const int seen = m_Presses.at(button);
    const size_t popups = m_Popups.size();
    Sim().MouseDown(button);
    m_SinceLastPress.Start();
    m_LastPressAt = at;
    m_LastButton = button;
    WaitFor([&] { return m_Presses.at(button) > seen || m_Popups.size() > popups; },
            wxString::Format("the canvas to see the press of button %d", button));
    Settle();
}

void GuiTest::Release(int button) {
    const int seen = m_Releases.at(button);
    const size_t popups = m_Popups.size();
    Sim().MouseUp(button);
    WaitFor([&] { return m_Releases.at(button) > seen || m_Popups.size() > popups; },
            wxString::Format("the canvas to see the release of button %d", button));
    Settle();
}

void GuiTest::Key(int key) {
    const int seen = m_KeyUps;
    Sim().Char(key);
    WaitFor([&] { return m_KeyUps > seen; },
            wxString::Format("the canvas to see the release of key %d", key));
    Settle();
}

void GuiTest::Click(int x, int y, int button) {
    MoveTo(x, y);
    Press(button);
    Release(button);
}

void GuiTest::Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    Press(wxMOUSE_BTN_LEFT);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Release(wxMOUSE_BTN_LEFT);
}

Picture GuiTest::Painted() {
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    // Mark the back buffer first, so that a paint that did not happen cannot pass for one.
    EXPECT_NE(GetSharedContext(canvas), nullptr);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    const int paints = m_Paints;
    canvas->Refresh(true);
    canvas->Update();
    WaitFor([&] { return m_Paints > paints; }, "the canvas's paint");
    Settle();
    // Mesa's software GLX keeps the back buffer across the swap: it holds the painted frame.
    EXPECT_NE(GetSharedContext(canvas), nullptr);
    const wxSize size = canvas->GetClientSize();
    return ReadBackBuffer(size.x, size.y);
}

Box* GuiTest::ObjectAt(size_t i) {
    const ListBox* objects = TheWorld().GetObjects();
    if (i >= objects->GetCount())
        return nullptr;
    return objects->Item(i)->GetData();
}
