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
    // A context menu is recorded and dismissed as soon as it opens: PopupMenu runs its own
    // modal loop until then.
    canvas->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        std::vector<wxString> labels;
        if (wxMenu* menu = event.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        m_Popups.push_back(labels);
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    Pump(150);
    ASSERT_NE(canvas->GetXWindow(), 0u);
}

void GuiTest::TearDown() {
    if (m_Frame)
        DestroyNow(m_Frame);
    m_Frame = nullptr;
    // Let the pointer leave the canvas so that the next window starts from a known state.
    wxUIActionSimulator().MouseMove(1590, 1190);
    Pump(20);
}

void GuiTest::Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(m_Frame);
    m_Frame->ProcessWindowEvent(event);
    Pump(20);
}

void GuiTest::MoveTo(int x, int y) {
    wxUIActionSimulator sim;
    sim.MouseMove(m_Frame->GetCanvas()->ClientToScreen(wxPoint(x, y)));
    Pump(30);
}

void GuiTest::Press(int button) {
    // GTK folds a second press within the double-click time into a double click, which the
    // canvas does not treat as a press: keep presses apart.
    const wxPoint at = wxGetMousePosition();
    const wxPoint moved = at - m_LastPressAt;
    const long wait = 450 - m_SinceLastPress.Time();
    if (button == m_LastButton && std::abs(moved.x) <= 8 && std::abs(moved.y) <= 8 && wait > 0)
        Pump(static_cast<int>(wait));
    wxUIActionSimulator().MouseDown(button);
    m_SinceLastPress.Start();
    m_LastPressAt = at;
    m_LastButton = button;
}

void GuiTest::Click(int x, int y, int button) {
    MoveTo(x, y);
    wxUIActionSimulator sim;
    Press(button);
    Pump(30);
    sim.MouseUp(button);
    Pump(30);
}

void GuiTest::Drag(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    wxUIActionSimulator sim;
    Press(wxMOUSE_BTN_LEFT);
    Pump(30);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    sim.MouseUp();
    Pump(40);
}

Picture GuiTest::Painted() {
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    // Mark the back buffer first, so that a paint that did not happen cannot pass for one.
    EXPECT_NE(GetSharedContext(canvas), nullptr);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    canvas->Refresh(true);
    canvas->Update();
    Pump(40);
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
