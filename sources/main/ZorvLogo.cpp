// The start-up splash: a borderless, stay-on-top window with the "Logo" banner of the
// embedded resources and a gauge along its bottom edge that fills in twenty 100 ms ticks.
#include "main/ZorvLogo.h"

#include <wx/gauge.h>
#include <wx/xrc/xmlres.h>

#include "main/WindowIds.h"

namespace {
const wxSize kSplashSize(420, 300);
const int kGaugeHeight = 12;
}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ZorvLogo, wxDialog)
    EVT_TIMER(WindowId::SplashTimer, ZorvLogo::OnTimer)
wxEND_EVENT_TABLE()
    // clang-format on

    ZorvLogo::ZorvLogo()
    : wxDialog(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, kSplashSize, wxSTAY_ON_TOP,
               "dialog"),
      m_Timer(this, WindowId::SplashTimer),
      m_Gauge(nullptr),
      m_Progress(0) {
    // Without the resources (InitXmlResource not run) the splash is an empty grey window
    // that still closes itself; the banner is only touched once it exists.
    if (wxXmlResource::Get()->LoadObject(&m_Banner, this, "Logo", "wxBannerWindow")) {
        m_Banner.SetSize(kSplashSize);
        m_Banner.Show();
    }
    Centre(wxBOTH);
    // Created after the banner, so it is drawn over the banner's bottom strip (the logo is
    // 275 pixels high, the window 300).
    m_Gauge = new wxGauge(this, wxID_ANY, kRange, wxPoint(0, kSplashSize.y - kGaugeHeight),
                          wxSize(kSplashSize.x, kGaugeHeight), wxGA_HORIZONTAL, wxDefaultValidator,
                          "gauge");
    m_Progress = 0;
    m_Gauge->SetValue(0);
    m_Timer.Start(kTickMs, wxTIMER_CONTINUOUS);
}

void ZorvLogo::OnTimer(wxTimerEvent&) {
    m_Progress += kStep;
    m_Gauge->SetValue(m_Progress);
    if (m_Progress > kRange - 1) {
        // A tick already queued must not run past the range or close twice.
        m_Timer.Stop();
        Close(false);
    }
}
