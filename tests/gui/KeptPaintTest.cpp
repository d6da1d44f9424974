// The canvas's kept picture in a real window: paints after which nothing changed (a second
// paint, the paint after Save As and after Open) show it again without drawing, a drag is
// redrawn in part (the press before it while the button is held), and each picture equals the
// full frame drawn afresh.
#include <cstdio>

#include <wx/filename.h>

#include "GuiHarness.h"
#include "PictureCompare.h"
#include "main/WindowIds.h"
#include "render/KeptFrame.h"
#include "scene/SceneDamage.h"
#include "scene/World.h"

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
    EXPECT_TRUE(SamePicture(sphere, again));

    // Save As: the window repaints when the dialog closes, with nothing to draw.
    // Save As gives a name without extension ".xml": the test's name has it already.
    const wxString made = wxFileName::CreateTempFileName("zorvkept");
    const wxString path = made + ".xml";
    m_Frame->m_Paths = {path};
    Command(wxID_SAVEAS);
    EXPECT_TRUE(SamePicture(sphere, Painted()));
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);

    // Open draws its new scene once; the paints after it show that picture.
    Command(WindowId::Cone);
    m_Frame->m_Paths = {path};
    const int paints = m_Paints;
    Command(wxID_OPEN);
    WaitFor([&] { return m_Paints > paints; }, "the paint of the opened scene");
    ASSERT_EQ(ObjectCount(), 2u);
    const Picture opened = Painted();
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);
    // Counted, not the last paint's kind: a late expose may bring a second paint, which has
    // nothing to draw.
    const int opening = kept.Count(Drawn::kFull);
    TheWorld().TouchAll();
    EXPECT_TRUE(SamePicture(opened, Painted()));
    EXPECT_EQ(kept.Count(Drawn::kFull), opening + 1) << "the touched scene was not drawn in full";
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
    EXPECT_TRUE(SamePicture(dragged, Painted()));
    EXPECT_FALSE(dragged == opened);
}

TEST_F(GuiTest, APressIsDrawnIntoTheKeptPictureWhileTheButtonIsHeld) {
    ZorvGLCanvas* canvas = m_Frame->GetCanvas();
    const KeptFrame& kept = canvas->GetKeptFrame();
    Command(WindowId::Sphere);
    Click(10, 10);  // nothing there: the sphere is no longer selected
    ASSERT_EQ(TheWorld().m_SelObject, nullptr);
    Painted();

    // The press selects the sphere and repaints nothing; while the button is held, the
    // change goes into the kept picture, so that the drag's first paint has only its motion
    // to draw.
    MoveTo(Centre().x, Centre().y);
    const int paints = m_Paints, parts = kept.Count(Drawn::kPart);
    Press(wxMOUSE_BTN_LEFT);
    Pump(60);
    ASSERT_NE(TheWorld().m_SelObject, nullptr);
    EXPECT_EQ(m_Paints, paints) << "a press repainted by itself";
    EXPECT_EQ(kept.Count(Drawn::kPart), parts + 1);
    EXPECT_TRUE(TheWorld().GetDamage().IsEmpty());
    const Picture held = Painted();
    EXPECT_EQ(kept.LastDrawn(), Drawn::kNothing);
    TheWorld().TouchAll();
    EXPECT_TRUE(SamePicture(held, Painted()))
        << "the press drawn in part differs from the full frame";
    Release();
}
