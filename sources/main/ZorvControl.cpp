// The controller window: nine stock-art buttons in a 3 x 3 grid, each sending one
// control-order code to the canvas of its main window.
#include "main/ZorvControl.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "main/NativeWindow.h"
#include "main/WindowIds.h"
#include "main/ZorvGLCanvas.h"

namespace {

// Turns a click into a view command: the event table picks a handler by button id, the handler
// passes that same id to Send, and Send hands it to the canvas as the order. This works without a
// lookup because each button id is defined as its command's code. A new button therefore needs a
// row in the table, an event entry and a handler.
struct ButtonSpec {
    int id;
    const char* art;
    const char* tip;
};

// Row by row, in creation order.
const ButtonSpec kButtons[9] = {
    {WindowId::ControlZoomOut, wxART_MINUS, wxTRANSLATE("Zoom out")},
    {WindowId::ControlUp, wxART_GO_UP, wxTRANSLATE("Pan up")},
    {WindowId::ControlZoomIn, wxART_PLUS, wxTRANSLATE("Zoom in")},
    {WindowId::ControlLeft, wxART_GO_BACK, wxTRANSLATE("Pan left")},
    {WindowId::ControlCenter, wxART_GO_HOME, wxTRANSLATE("Centre the view")},
    {WindowId::ControlRight, wxART_GO_FORWARD, wxTRANSLATE("Pan right")},
    {WindowId::ControlRotateYMinus, wxART_UNDO, wxTRANSLATE("Turn the selected object left")},
    {WindowId::ControlDown, wxART_GO_DOWN, wxTRANSLATE("Pan down")},
    {WindowId::ControlRotateYPlus, wxART_REDO, wxTRANSLATE("Turn the selected object right")},
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ZorvControl, wxDialog)
    EVT_BUTTON(WindowId::ControlZoomOut, ZorvControl::OnZoomMinus)
    EVT_BUTTON(WindowId::ControlUp, ZorvControl::OnUp)
    EVT_BUTTON(WindowId::ControlZoomIn, ZorvControl::OnZoomPlus)
    EVT_BUTTON(WindowId::ControlLeft, ZorvControl::OnLeft)
    EVT_BUTTON(WindowId::ControlCenter, ZorvControl::OnCenter)
    EVT_BUTTON(WindowId::ControlRight, ZorvControl::OnRight)
    EVT_BUTTON(WindowId::ControlRotateYMinus, ZorvControl::OnRotateYMinus)
    EVT_BUTTON(WindowId::ControlDown, ZorvControl::OnDown)
    EVT_BUTTON(WindowId::ControlRotateYPlus, ZorvControl::OnRotateYPlus)
wxEND_EVENT_TABLE();
// clang-format on

ZorvControl::ZorvControl(wxFrame* parent, ZorvGLCanvas* canvas)
    : wxDialog(parent, wxID_ANY, _("Controller"), wxDefaultPosition, wxSize(120, 120),
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX, "dialog"),
      m_Canvas(canvas) {
    wxGridSizer* grid = new wxGridSizer(3, 3, 0, 0);
    // The grid fills row by row, so the table's order is the layout: i = 5 lands in row 1, column
    // 2 (from zero), the "Pan right" button.
    for (int i = 0; i < 9; ++i) {
        m_Buttons[i] = new wxBitmapButton(
            this, kButtons[i].id, wxArtProvider::GetBitmap(kButtons[i].art, wxART_BUTTON),
            wxDefaultPosition, wxSize(40, 40), wxBU_AUTODRAW, wxDefaultValidator, "button");
        // wxTRANSLATE in the table only marks the text for extraction; the translation is looked
        // up here, when the window is built.
        m_Buttons[i]->SetToolTip(wxGetTranslation(kButtons[i].tip));
        grid->Add(m_Buttons[i], 0, wxEXPAND, 0);
    }
    SetSizer(grid);
    // Fit replaces the 120 x 120 passed to the base class with the size the nine buttons need.
    grid->Fit(this);
    grid->SetSizeHints(this);
    // A tool palette: a click on a button leaves the keyboard with the main window.
    SetAcceptsFocus(this, false);
}

// The canvas gets the order before the repaint is requested. It is used without a null check, so
// it must exist whenever a button can be clicked.
void ZorvControl::Send(int code) {
    m_Canvas->OnSetControlOrder(code);
    m_Canvas->Refresh(true);
    // The keys belong to the canvas of this controller's window.
    ReturnFocus();
}

// Raises the main window only when it is not already active, then focuses the canvas within it. If
// the canvas has no top-level parent of that type, only the focus is set.
void ZorvControl::ReturnFocus() {
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_Canvas));
    if (frame != nullptr && !frame->IsActive())
        frame->Raise();
    m_Canvas->SetFocus();
}

void ZorvControl::OnZoomMinus(wxCommandEvent&) {
    Send(WindowId::ControlZoomOut);
}
void ZorvControl::OnUp(wxCommandEvent&) {
    Send(WindowId::ControlUp);
}
void ZorvControl::OnZoomPlus(wxCommandEvent&) {
    Send(WindowId::ControlZoomIn);
}
void ZorvControl::OnLeft(wxCommandEvent&) {
    Send(WindowId::ControlLeft);
}
void ZorvControl::OnCenter(wxCommandEvent&) {
    Send(WindowId::ControlCenter);
}
void ZorvControl::OnRight(wxCommandEvent&) {
    Send(WindowId::ControlRight);
}
void ZorvControl::OnRotateYMinus(wxCommandEvent&) {
    Send(WindowId::ControlRotateYMinus);
}
void ZorvControl::OnDown(wxCommandEvent&) {
    Send(WindowId::ControlDown);
}
void ZorvControl::OnRotateYPlus(wxCommandEvent&) {
    Send(WindowId::ControlRotateYPlus);
}
