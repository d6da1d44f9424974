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
#include "main/ZorvGLCanvas.h"

namespace {

struct ButtonSpec {
    int id;
    const char* art;
    const char* tip;
};

// Row by row, in creation order.
const ButtonSpec kButtons[9] = {
    {ZorvControl::ID_ZOOM_MINUS, wxART_MINUS, wxTRANSLATE("Zoom out")},
    {ZorvControl::ID_UP, wxART_GO_UP, wxTRANSLATE("Pan up")},
    {ZorvControl::ID_ZOOM_PLUS, wxART_PLUS, wxTRANSLATE("Zoom in")},
    {ZorvControl::ID_LEFT, wxART_GO_BACK, wxTRANSLATE("Pan left")},
    {ZorvControl::ID_CENTER, wxART_GO_HOME, wxTRANSLATE("Centre the view")},
    {ZorvControl::ID_RIGHT, wxART_GO_FORWARD, wxTRANSLATE("Pan right")},
    {ZorvControl::ID_ROTATE_Y_MINUS, wxART_UNDO, wxTRANSLATE("Turn the selected object left")},
    {ZorvControl::ID_DOWN, wxART_GO_DOWN, wxTRANSLATE("Pan down")},
    {ZorvControl::ID_ROTATE_Y_PLUS, wxART_REDO, wxTRANSLATE("Turn the selected object right")},
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ZorvControl, wxDialog)
    EVT_BUTTON(ZorvControl::ID_ZOOM_MINUS, ZorvControl::OnZoomMinus)
    EVT_BUTTON(ZorvControl::ID_UP, ZorvControl::OnUp)
    EVT_BUTTON(ZorvControl::ID_ZOOM_PLUS, ZorvControl::OnZoomPlus)
    EVT_BUTTON(ZorvControl::ID_LEFT, ZorvControl::OnLeft)
    EVT_BUTTON(ZorvControl::ID_CENTER, ZorvControl::OnCenter)
    EVT_BUTTON(ZorvControl::ID_RIGHT, ZorvControl::OnRight)
    EVT_BUTTON(ZorvControl::ID_ROTATE_Y_MINUS, ZorvControl::OnRotateYMinus)
    EVT_BUTTON(ZorvControl::ID_DOWN, ZorvControl::OnDown)
    EVT_BUTTON(ZorvControl::ID_ROTATE_Y_PLUS, ZorvControl::OnRotateYPlus)
wxEND_EVENT_TABLE();
// clang-format on

ZorvControl::ZorvControl(wxFrame* parent, ZorvGLCanvas* canvas)
    : wxDialog(parent, wxID_ANY, _("Controller"), wxDefaultPosition, wxSize(120, 120),
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX, "dialog"),
      m_Canvas(canvas) {
    wxGridSizer* grid = new wxGridSizer(3, 3, 0, 0);
    for (int i = 0; i < 9; ++i) {
        m_Buttons[i] = new wxBitmapButton(
            this, kButtons[i].id, wxArtProvider::GetBitmap(kButtons[i].art, wxART_BUTTON),
            wxDefaultPosition, wxSize(40, 40), wxBU_AUTODRAW, wxDefaultValidator, "button");
        m_Buttons[i]->SetToolTip(wxGetTranslation(kButtons[i].tip));
        grid->Add(m_Buttons[i], 0, wxEXPAND, 0);
    }
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
    // A tool palette: a click on a button leaves the keyboard with the main window.
    SetAcceptsFocus(this, false);
}

void ZorvControl::Send(int code) {
    m_Canvas->OnSetControlOrder(code);
    m_Canvas->Refresh(true);
    // The keys belong to the canvas of this controller's window.
    ReturnFocus();
}

void ZorvControl::ReturnFocus() {
    auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_Canvas));
    if (frame != nullptr && !frame->IsActive())
        frame->Raise();
    m_Canvas->SetFocus();
}

void ZorvControl::OnZoomMinus(wxCommandEvent&) {
    Send(ID_ZOOM_MINUS);
}
void ZorvControl::OnUp(wxCommandEvent&) {
    Send(ID_UP);
}
void ZorvControl::OnZoomPlus(wxCommandEvent&) {
    Send(ID_ZOOM_PLUS);
}
void ZorvControl::OnLeft(wxCommandEvent&) {
    Send(ID_LEFT);
}
void ZorvControl::OnCenter(wxCommandEvent&) {
    Send(ID_CENTER);
}
void ZorvControl::OnRight(wxCommandEvent&) {
    Send(ID_RIGHT);
}
void ZorvControl::OnRotateYMinus(wxCommandEvent&) {
    Send(ID_ROTATE_Y_MINUS);
}
void ZorvControl::OnDown(wxCommandEvent&) {
    Send(ID_DOWN);
}
void ZorvControl::OnRotateYPlus(wxCommandEvent&) {
    Send(ID_ROTATE_Y_PLUS);
}
