// The scene at content scale 1 and 2 (GDK_SCALE): pointer positions and view sizes stay in
// logical pixels while OpenGL draws and picks in physical ones, so the picture, the picks and
// the placement of moved and pasted objects are the same in scene units at both scales.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "GLTestContext.h"
#include "RecordingView.h"
#include "objects/Object.h"
#include "render/GLScene.h"
#include "scene/Commands.h"
#include "scene/World.h"

namespace {

constexpr int kW = 1024, kH = 768;  // the view in logical pixels

struct Placed {
    Tool::Vector3D moved, pasted;
};

bool IsWhite(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

// Presses at logical (x, y) through the real pick pass at the given scale.
void PressAt(World& world, int x, int y, double scale) {
    const wxPoint at = GLScene::WindowPoint(x, y, kH, scale);
    world.OnMouseLDown(GLScene::Pick(&world, at.x, at.y));
}

// A sphere made, dragged by a wire from the centre to logical (712, 284), copied and pasted
// at logical (200, 600); returns where both ended in scene units, checking the picture and
// the picks at the physical pixels of that scale on the way.
Placed SphereSession(int scale) {
    GLTestContext& context = GLTestContext::Shared(kW * scale, kH * scale);
    context.MakeCurrent();
    EXPECT_EQ(GLScene::PhysicalSize(wxSize(kW, kH), scale),
              wxSize(context.Width(), context.Height()));
    RecordingView view;
    view.m_ViewSize = wxSize(kW, kH);
    World world(&view, &view);
    world.OnMouseMove(kW / 2, kH / 2, kW, kH);
    world.OnMenu(Commands::NewSphere);
    Box* sphere = world.m_SelObject;
    EXPECT_NE(sphere, nullptr);

    // Drawn at the centre of the whole surface, not in a corner of it.
    Picture picture = RenderWorld(world);
    const int cx = context.Width() / 2, cy = context.Height() / 2;
    EXPECT_GT(
        picture.Count(cx - 30 * scale, cy - 30 * scale, cx + 30 * scale, cy + 30 * scale, IsWhite),
        100 * scale)
        << "scale " << scale;
    // A wire pixel near the centre, as a logical pointer position.
    int wx = -1, wy = -1;
    for (int r = 0; r < 40 * scale && wx < 0; ++r)
        for (int dx = -r; dx <= r && wx < 0; ++dx)
            if (IsWhite(picture.At(cx + dx, cy + r))) {
                wx = (cx + dx) / scale;
                wy = (cy + r) / scale;
            }
    EXPECT_GE(wx, 0);

    world.OnMouseLDown(new Tool::Idents(0));  // a press on nothing drops the selection
    EXPECT_EQ(world.m_SelObject, nullptr);
    world.OnMouseLUp(10, 10);
    PressAt(world, wx, wy, scale);
    EXPECT_EQ(world.m_SelObject, sphere) << "the press on the drawn wire missed at scale " << scale;
    world.OnMouseMove(wx + 200, wy - 100, kW, kH);
    world.OnMouseLUp(wx + 200, wy - 100);
    Placed placed;
    placed.moved = sphere->GetCoords();

    // Drawn under the pointer, and picked there.
    picture = RenderWorld(world);
    const int px = (wx + 200) * scale, py = (wy - 100) * scale;
    EXPECT_GT(
        picture.Count(px - 40 * scale, py - 40 * scale, px + 40 * scale, py + 40 * scale, IsWhite),
        100 * scale);
    EXPECT_EQ(
        picture.Count(cx - 20 * scale, cy - 20 * scale, cx + 20 * scale, cy + 20 * scale, IsWhite),
        0);

    // The export reads the whole drawing surface.
    const wxString exported = wxFileName::CreateTempFileName("zorvscale") + ".png";
    wxString reason;
    EXPECT_TRUE(GLScene::SaveImage(Commands::ExportPng, exported, reason)) << reason;
    wxImage image(exported, wxBITMAP_TYPE_PNG);
    EXPECT_EQ(image.GetSize(), wxSize(kW * scale, kH * scale));
    wxRemoveFile(exported);
    wxRemoveFile(exported.BeforeLast('.'));

    world.OnMenu(Commands::Copy);
    world.OnMouseMove(200, 600, kW, kH);
    world.OnMenu(Commands::Paste);  // at the pointer
    EXPECT_EQ(world.GetObjects()->GetCount(), 3u);
    placed.pasted = world.GetObjects()->GetLast()->GetData()->GetCoords();
    picture = RenderWorld(world);
    EXPECT_GT(picture.Count((200 - 40) * scale, (600 - 40) * scale, (200 + 40) * scale,
                            (600 + 40) * scale, [](Rgb c) { return c.r > 200 || c.g > 200; }),
              50 * scale)
        << "the pasted copy is not under the pointer at scale " << scale;
    return placed;
}

}  // namespace

TEST(ContentScale, PointerPositionsBecomePhysicalPixelsOnlyWhereTheyMeetOpenGL) {
    EXPECT_EQ(GLScene::PhysicalSize(wxSize(1024, 768), 2.0), wxSize(2048, 1536));
    EXPECT_EQ(GLScene::PhysicalSize(wxSize(1024, 768), 1.0), wxSize(1024, 768));
    // Origin bottom left: the top-left pixel is picked at (0, h), scaled.
    EXPECT_EQ(GLScene::WindowPoint(0, 0, 768, 2.0), wxPoint(0, 1536));
    EXPECT_EQ(GLScene::WindowPoint(100, 700, 768, 2.0), wxPoint(200, 136));
    EXPECT_EQ(GLScene::WindowPoint(100, 700, 768, 1.5), wxPoint(150, 102));
}

TEST(ContentScale, PicturePicksAndPlacementsAreTheSameInSceneUnitsAtScaleOneAndTwo) {
    const Placed one = SphereSession(1);
    const Placed two = SphereSession(2);
    EXPECT_NEAR(one.moved.x, two.moved.x, 0.2f);
    EXPECT_NEAR(one.moved.y, two.moved.y, 0.2f);
    EXPECT_NEAR(one.pasted.x, two.pasted.x, 0.2f);
    EXPECT_NEAR(one.pasted.y, two.pasted.y, 0.2f);
}
