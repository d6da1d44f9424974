// The canvas's kept picture in a real window: paints after which nothing changed (a second
// paint, the paint after Save As and after Open) show it again without drawing, a drag is
// redrawn in part, and each picture equals the full frame drawn afresh.
#include <cstdio>

#include <wx/filename.h>

#include "GuiHarness.h"
#include "main/WindowIds.h"
#include "render/KeptFrame.h"

namespace {

using Drawn = KeptFrame::Drawn;

}  // namespace

TEST_F(GuiTest, PaintsShowTheKeptPictureUntilSomethingChanges) {
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const KeptFrame& kept = canvas->GetKeptFrame();
    Command(WindowId::Sphere);
    const Picture sphere = Painted();
    ASSERT_TRUE(kept.IsOffscreen());
    const Picture again = Painted();
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);
    EXPECT_TRUE(again == sphere);

    // Save As: the window repaints when the dialog closes, with nothing to draw.
    // Save As gives a name without extension ".xml": the test's name has it already.
    const wxString made = wxFileName::CreateTempFileName("zorvkept");
    const wxString path = made + ".xml";
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    EXPECT_TRUE(Painted() == sphere);
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);

    // Open draws its new scene once; the paints after it show that picture.
    Command(WindowId::Cone);
    m_Frame->m_Paths = {path};
    Command(wxID_OPEN);
    Pump(60);
    ASSERT_EQ(ObjectCount(), 2u);
    const Picture opened = Painted();
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);
    TheWorld().TouchAll();
    EXPECT_TRUE(Painted() == opened);
    EXPECT_EQ(kept.LastDrawn(), Drawn::kFull);
    std::remove(path.fn_str());
    std::remove(made.fn_str());

    // A drag redraws only around the sphere, and the result is the full frame's.
    Click(Centre().x, Centre().y);
    const int parts = kept.Count(Drawn::kPart), fulls = kept.Count(Drawn::kFull);
    Drag(Centre().x, Centre().y, Centre().x + 60, Centre().y + 40);
    const Picture dragged = Painted();
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);
    EXPECT_GE(kept.Count(Drawn::kPart), parts + 4) << "the drag's motions were not redrawn in part";
    EXPECT_EQ(kept.Count(Drawn::kFull), fulls);
    TheWorld().TouchAll();
    EXPECT_TRUE(Painted() == dragged);
    EXPECT_FALSE(dragged == opened);
}
