// The controller window: nine stock-art buttons in a 3 x 3 grid, each sending one
// control-order code to the canvas of its main window.
#include "main/ZorvControl.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "main/ZorvGLCanvas.h"

namespace {

struct ButtonSpec {
    int id;
    const char* art;
};

// Row by row, in creation order.
const ButtonSpec kButtons[9] = {
    {ZorvControl::ID_ZOOM_MINUS, wxART_MINUS},    {ZorvControl::ID_UP, wxART_GO_UP},
    {ZorvControl::ID_ZOOM_PLUS, wxART_PLUS},      {ZorvControl::ID_LEFT, wxART_GO_BACK},
    {ZorvControl::ID_CENTER, wxART_GO_HOME},      {ZorvControl::ID_RIGHT, wxART_GO_FORWARD},
    {ZorvControl::ID_ROTATE_Y_MINUS, wxART_UNDO}, {ZorvControl::ID_DOWN, wxART_GO_DOWN},
    {ZorvControl::ID_ROTATE_Y_PLUS, wxART_REDO},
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
wxEND_EVENT_TABLE()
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
        grid->Add(m_Buttons[i], 0, wxEXPAND, 0);
    }
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
}

void ZorvControl::Send(int code) {
    m_Canvas->OnSetControlOrder(code);
    m_Canvas->Refresh(true);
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
