// The help window without network: it opens at once and shows the guide built into the
// program instead of an empty view.
#include <gtest/gtest.h>

#include <wx/html/htmlwin.h>
#include <wx/stopwatch.h>

#include "DialogsFixture.h"
#include "main/Resources.h"
#include "main/ZorvHelp.h"

TEST(Help, WithoutNetworkShowsTheBuiltInGuideQuickly) {
    DialogsTest::EnsureResources();
    wxStopWatch watch;
    ZorvHelp help(nullptr);
    EXPECT_LT(watch.Time(), 8000) << "the dialog waited too long for the network";
    EXPECT_EQ("ZORVShape v1.41r HELP", help.GetTitle());
    EXPECT_EQ(wxSize(680, 500), help.GetSize());
    EXPECT_TRUE(help.HasFlag(wxCLOSE_BOX));
    EXPECT_FALSE(help.HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(help.IsOnline());
    EXPECT_TRUE(wxString(ZorvHelp::kGuideUrl).StartsWith("http://"));

    wxHtmlWindow* html = help.GetHtmlWindow();
    ASSERT_NE(nullptr, html);
    EXPECT_EQ("htmlWindow", html->GetName());
    const wxString text = html->ToText();
    for (const char* phrase : {"ZORVShape user guide", "Controller", "Open XML",
                               "Export as JPEG with 100% of quality", "zorvroot"}) {
        EXPECT_NE(wxNOT_FOUND, text.Find(phrase)) << phrase;
    }
    EXPECT_EQ(wxNOT_FOUND, text.Find("<h1")) << "markup shown as text";
    EXPECT_NE(wxNOT_FOUND, GetEmbeddedGuide().Find("<html"));
}
