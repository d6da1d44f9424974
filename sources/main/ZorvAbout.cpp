// The about box: a "Credits..." group box, the "Logo" banner at (20, 30) and the credits
// text placed below the logo by two spacers.
#include "main/ZorvAbout.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "main/WindowIds.h"

ZorvAbout::ZorvAbout(wxFrame* parent)
    : wxDialog(parent, wxID_ANY, _("About ZORVShape v1.41r"), wxDefaultPosition, wxSize(480, 400),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_Credits(nullptr) {
    wxStaticBox* box = new wxStaticBox(this, WindowId::Credits, _("Credits..."), wxDefaultPosition,
                                       wxSize(440, 340), 0, "groupBox");
    box->Move(10, 10);
    box->Show();

    if (wxXmlResource::Get()->LoadObject(&m_Banner, this, "Logo", "wxBannerWindow")) {
        m_Banner.SetSize(420, 300);
        m_Banner.Move(20, 30);
        m_Banner.Show();
    }

    m_Credits = new wxStaticText(this, WindowId::Credits,
                                 _("ZORVShape v1.41r 3D scene editor\nby the ZORVShape team"),
                                 wxDefaultPosition, wxSize(230, 50), wxALIGN_CENTRE, "staticText");

    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(335);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, 0, 0);
    row->AddSpacer(110);
    row->Add(m_Credits, 0, 0, 0);
    SetSizer(column);

    Centre(wxBOTH);
    Bind(wxEVT_CHAR_HOOK, &ZorvAbout::OnCharHook, this);
}

void ZorvAbout::OnCharHook(wxKeyEvent& event) {
    // A dialog maps Esc to its Cancel or OK button, and this one has none.
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (IsModal())
                EndModal(wxID_OK);
            else
                Close();
            return;
        default:
            event.Skip();
    }
}
