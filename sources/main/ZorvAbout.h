// The about box: the logo of the embedded resources and the credits line in a
// "Credits..." frame.
#pragma once

#include <wx/bannerwindow.h>
#include <wx/dialog.h>

class wxKeyEvent;
class wxStaticText;

class ZorvAbout : public wxDialog {
public:
    explicit ZorvAbout(wxFrame* parent);

    const wxBannerWindow& GetBanner() const { return m_Banner; }
    wxStaticText* GetCredits() const { return m_Credits; }

private:
    // Esc and Return close the box: it has no button that would take them.
    void OnCharHook(wxKeyEvent& event);

    wxBannerWindow m_Banner;
    wxStaticText* m_Credits;
};
