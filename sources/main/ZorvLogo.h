// The start-up splash: the logo with a progress bar, closed by its own timer after two
// seconds. Start-up runs it modally before the first main window exists.
#pragma once

#include <wx/bannerwindow.h>
#include <wx/dialog.h>
#include <wx/timer.h>

class wxGauge;

class ZorvLogo : public wxDialog {
public:
    static const int kTickMs = 100;
    static const int kRange = 2000;
    static const int kStep = 100;

    ZorvLogo();

    // One tick: advances the bar by a twentieth and closes the splash when it is full.
    void OnTimer(wxTimerEvent& event);

    int GetProgress() const { return m_Progress; }
    wxGauge* GetGauge() const { return m_Gauge; }
    const wxBannerWindow& GetBanner() const { return m_Banner; }
    const wxTimer& GetTimer() const { return m_Timer; }

private:
    wxBannerWindow m_Banner;
    wxTimer m_Timer;
    wxGauge* m_Gauge;
    int m_Progress;

    wxDECLARE_EVENT_TABLE();
};
