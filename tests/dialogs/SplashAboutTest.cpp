// The splash (closes itself on its 20th tick) and the about box: both show the one "Logo"
// banner of the embedded resources, checked against what the X server shows.
#include <gtest/gtest.h>

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

#include "DialogsFixture.h"
#include "main/WindowIds.h"
#include "main/ZorvAbout.h"
#include "main/ZorvLogo.h"

using DialogsTest::EnsureResources;

namespace {

// The logo as shown on screen at the banner's client origin.
double LogoDifferenceOnScreen(const wxBannerWindow& banner) {
    // The margin of 32 lets the logo lie up to 32 pixels from the reported position in each
    // direction. A failed grab comes back as 1e9, which fails the tests' limit of 4.0.
    return DialogsTest::BestMatchOnScreen(DialogsTest::LoadLogo(),
                                          DialogsTest::ScreenClientRect(&banner).GetPosition(), 32);
}

}  // namespace

TEST(Splash, IsABorderlessStayOnTopWindowWithBannerAndGauge) {
    EnsureResources();
    ZorvLogo logo;
    EXPECT_EQ(nullptr, logo.GetParent());
    // Masking with all five flags and comparing with one proves both that the window stays on top
    // and that it has no caption, close box, resize border or system menu.
    EXPECT_EQ(wxSTAY_ON_TOP, logo.GetWindowStyleFlag() & (wxSTAY_ON_TOP | wxCAPTION | wxCLOSE_BOX |
                                                          wxRESIZE_BORDER | wxSYSTEM_MENU));
    EXPECT_EQ(wxSize(420, 300), logo.GetSize());
    EXPECT_EQ(wxSize(420, 300), logo.GetBanner().GetSize());
    EXPECT_EQ("Logo", logo.GetBanner().GetName());
    EXPECT_EQ(wxSize(420, 275), logo.GetBanner().GetBestSize());
    ASSERT_NE(nullptr, logo.GetGauge());
    EXPECT_EQ(2000, logo.GetGauge()->GetRange());
    EXPECT_EQ(0, logo.GetGauge()->GetValue());
    // The gauge takes the bottom 12 of the window's 300 rows (288 + 12 = 300), below the 275 rows
    // of the logo.
    EXPECT_EQ(wxRect(0, 288, 420, 12), logo.GetGauge()->GetRect());
    EXPECT_EQ(WindowId::SplashTimer, logo.GetTimer().GetId());
    // The timer already runs after construction, before the window is shown.
    EXPECT_TRUE(logo.GetTimer().IsRunning());
    EXPECT_EQ(100, logo.GetTimer().GetInterval());
}

// Ticks are handed to OnTimer directly, with no event loop running between them, so the splash's
// own timer does not add to the count. Each tick adds 100: after 19 the progress is 1900 and the
// window is still open, and the 20th reaches the gauge's range of 2000 and closes it.
TEST(Splash, ClosesOnItsTwentiethTick) {
    EnsureResources();
    ZorvLogo logo;
    logo.Show();
    wxTimer source;
    wxTimerEvent tick(source);
    for (int i = 1; i <= 19; ++i) {
        logo.OnTimer(tick);
        ASSERT_EQ(100 * i, logo.GetProgress());
        ASSERT_EQ(100 * i, logo.GetGauge()->GetValue());
        ASSERT_TRUE(logo.IsShown()) << "closed after tick " << i;
    }
    logo.OnTimer(tick);
    EXPECT_EQ(2000, logo.GetProgress());
    EXPECT_EQ(2000, logo.GetGauge()->GetValue());
    EXPECT_FALSE(logo.IsShown());
    EXPECT_FALSE(logo.GetTimer().IsRunning());
}

TEST(Splash, ModalRunEndsAfterAboutTwoSecondsAndShowsTheLogo) {
    EnsureResources();
    ZorvLogo logo;
    // Look at the screen halfway through the modal run.
    double difference = -1;
    wxTimer peek;
    peek.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Pending painting is carried out now, so the grab that follows does not read a stale
        // window.
        logo.Update();
        difference = LogoDifferenceOnScreen(logo.GetBanner());
    });
    // This has to be started before ShowModal(), which blocks until the splash closes; its event
    // loop delivers both this timer and the splash's own.
    peek.StartOnce(1000);
    wxStopWatch watch;
    logo.ShowModal();
    const long elapsed = watch.Time();
    // Twenty ticks of 100 ms make 2000 ms, but the splash's timer started in the constructor,
    // before the watch, so the lower bound is a little less.
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 6000);
    EXPECT_EQ(2000, logo.GetProgress());
    // Without this check the initial -1 would pass the limit below even if the peek had not fired.
    EXPECT_GE(difference, 0) << "the screen was not looked at during the run";
    EXPECT_LT(difference, 4.0) << "the splash does not show the logo";
}

TEST(About, LaysOutCreditsBoxLogoAndCentredText) {
    EnsureResources();
    ZorvAbout about(nullptr);
    EXPECT_EQ("About ZORVShape v1.41r", about.GetTitle());
    EXPECT_EQ(wxSize(480, 400), about.GetSize());
    EXPECT_TRUE(about.HasFlag(wxCLOSE_BOX));
    EXPECT_EQ("Logo", about.GetBanner().GetName());
    EXPECT_EQ(wxSize(420, 275), about.GetBanner().GetBestSize());
    EXPECT_EQ(wxRect(20, 30, 420, 300), about.GetBanner().GetRect());

    wxStaticBox* box = nullptr;
    // The box is looked up by type among the direct children, as the test reaches it through no
    // accessor.
    for (wxWindow* child : about.GetChildren()) {
        if (auto* b = dynamic_cast<wxStaticBox*>(child))
            box = b;
    }
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Credits...", box->GetLabel());
    EXPECT_EQ(WindowId::Credits, box->GetId());
    EXPECT_EQ(wxRect(10, 10, 440, 340), box->GetRect());

    wxStaticText* credits = about.GetCredits();
    ASSERT_NE(nullptr, credits);
    EXPECT_FALSE(credits->GetLabel().empty());
    EXPECT_TRUE(credits->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
    // The sizers are run explicitly because this dialog is not shown, and the rectangle checked
    // next depends on them.
    about.Layout();
    EXPECT_EQ(wxRect(110, 335, 230, 50), credits->GetRect());
}

TEST(About, ShowsTheSameLogoAsTheSplash) {
    EnsureResources();
    ZorvAbout about(nullptr);
    about.Show();
    double difference = -1;
    // The box is shown without a modal loop, so events are pumped here for it to be painted. The
    // condition grabs the screen anew at each check and keeps the last difference, which the final
    // expectation judges, so the result of PumpUntil is not needed.
    PumpUntil(
        [&] {
            about.Update();
            difference = LogoDifferenceOnScreen(about.GetBanner());
            return difference < 4.0;
        },
        "the About box to show the logo");
    EXPECT_LT(difference, 4.0);
}
