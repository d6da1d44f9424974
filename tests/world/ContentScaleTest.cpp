// The scene at content scale 1 and 2 (GDK_SCALE): pointer positions and view sizes stay in
// logical pixels while OpenGL draws and picks in physical ones, so the picture, the picks and
// the placement of moved and pasted objects are the same in scene units at both scales.
#include <gtest/gtest.h>

#include <memory>

#include <GL/gl.h>
#include <GL/glu.h>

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
    const wxRealPoint at = GLScene::WindowPoint(x, y, kH, scale);
    world.OnMouseLDown(GLScene::Pick(&world, at.x, at.y, GLScene::PixelSide(scale)));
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
    // Origin bottom left: the top-left pixel is picked at its centre (0.5, h - 0.5), scaled,
    // over the whole pixel.
    EXPECT_EQ(GLScene::WindowPoint(0, 0, 768, 1.0), wxRealPoint(0.5, 767.5));
    EXPECT_EQ(GLScene::WindowPoint(0, 0, 768, 2.0), wxRealPoint(1.0, 1535.0));
    EXPECT_EQ(GLScene::WindowPoint(100, 700, 768, 2.0), wxRealPoint(201.0, 135.0));
    EXPECT_EQ(GLScene::WindowPoint(100, 700, 768, 1.5), wxRealPoint(150.75, 101.25));
    EXPECT_EQ(GLScene::PixelSide(2.0), 2.0);
}

TEST(ContentScale, PicturePicksAndPlacementsAreTheSameInSceneUnitsAtScaleOneAndTwo) {
    const Placed one = SphereSession(1);
    const Placed two = SphereSession(2);
    EXPECT_NEAR(one.moved.x, two.moved.x, 0.2f);
    EXPECT_NEAR(one.moved.y, two.moved.y, 0.2f);
    EXPECT_NEAR(one.pasted.x, two.pasted.x, 0.2f);
    EXPECT_NEAR(one.pasted.y, two.pasted.y, 0.2f);
}

namespace {

// The pick of logical pixel (x, y) (origin top left) at the given scale, as the canvas
// takes it; true when the record names the object.
bool PicksAt(World& world, unsigned int name, int x, int y, double scale) {
    const wxRealPoint at = GLScene::WindowPoint(x, y, kH, scale);
    std::unique_ptr<Tool::Idents> hits(
        GLScene::Pick(&world, at.x, at.y, GLScene::PixelSide(scale)));
    for (int i = 0; i < hits->GetReadableHits(); ++i)
        if (hits->GetItem(i) == name)
            return true;
    return false;
}

// Whether anything the shape draws reaches into logical pixel (x, y): the scene drawn filled,
// with that pixel's square magnified to the whole view. The rasterised view of the pixel is
// the check the pick's hit records are held to.
bool ReachesInto(World& world, int x, int y, double scale) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const wxRealPoint at = GLScene::WindowPoint(x, y, kH, scale);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(at.x, at.y, GLScene::PixelSide(scale), GLScene::PixelSide(scale), viewport);
    gluPerspective(60.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const Picture magnified = RenderWorld(world);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return magnified.CountNonBackground(0, 0, magnified.Width(), magnified.Height()) > 0;
}

// A logical pixel is lit when any of its physical pixels shows the object.
struct LitPixels {
    int scale;
    Picture picture;
    bool operator()(int x, int y) const {
        for (int py = y * scale; py < (y + 1) * scale; ++py)
            for (int px = x * scale; px < (x + 1) * scale; ++px)
                if (!picture.IsBackground(picture.At(px, py)))
                    return true;
        return false;
    }
};

}  // namespace

// The outermost lit pixels of a shape pick it, on every side, at scale 1 and 2, and the pixels
// just past them pick it only where the shape reaches into them: a pick covers exactly its
// logical pixel, about that pixel's centre.
TEST(ContentScale, EachShapePicksAtItsOutermostLitPixelsAndBeyondOnlyWhereItReaches) {
    const int shapes[] = {Commands::NewSphere,     Commands::NewCylinder,
                          Commands::NewCone,       Commands::NewTeapot,
                          Commands::NewTorus,      Commands::NewTetrahedron,
                          Commands::NewOctahedron, Commands::NewIcosahedron};
    // Around the middle of the view, away from the axis in the lower left.
    const int x0 = kW / 2 - 200, x1 = kW / 2 + 200, y0 = kH / 2 - 200, y1 = kH / 2 + 200;
    for (const int scale : {1, 2}) {
        GLTestContext& context = GLTestContext::Shared(kW * scale, kH * scale);
        context.MakeCurrent();
        for (const int shape : shapes) {
            RecordingView view;
            view.m_ViewSize = wxSize(kW, kH);
            World world(&view, &view);
            world.OnMouseMove(kW / 2, kH / 2, kW, kH);
            world.OnMenu(shape);
            ASSERT_NE(world.m_SelObject, nullptr);
            const unsigned int name = world.m_SelObject->GetName();
            world.OnMouseLDown(new Tool::Idents(0));  // no selection frame
            world.OnMouseLUp(0, 0);
            const LitPixels lit{scale, RenderWorld(world)};

            int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
            int leftRow = -1, rightRow = -1, topColumn = -1, bottomColumn = -1;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (!lit(x, y))
                        continue;
                    if (x < left)
                        left = x, leftRow = y;
                    if (x > right)
                        right = x, rightRow = y;
                    if (y < top)
                        top = y, topColumn = x;
                    if (y > bottom)
                        bottom = y, bottomColumn = x;
                }
            ASSERT_GE(leftRow, 0) << "shape " << shape << " drew nothing at scale " << scale;
            struct Edge {
                const char* side;
                int x, y, dx, dy;
            };
            const Edge edges[] = {{"left", left, leftRow, -1, 0},
                                  {"right", right, rightRow, 1, 0},
                                  {"top", topColumn, top, 0, -1},
                                  {"bottom", bottomColumn, bottom, 0, 1}};
            for (const Edge& e : edges) {
                EXPECT_TRUE(PicksAt(world, name, e.x, e.y, scale))
                    << "the " << e.side << "most lit pixel (" << e.x << ", " << e.y << ") of shape "
                    << shape << " does not pick it at scale " << scale;
                // Past it the pick follows the geometry: a corner of the shape can reach into
                // a pixel that its lines leave dark.
                const int px = e.x + e.dx, py = e.y + e.dy;
                EXPECT_EQ(PicksAt(world, name, px, py, scale), ReachesInto(world, px, py, scale))
                    << "the pixel past the " << e.side << "most lit one (" << px << ", " << py
                    << ") of shape " << shape << " at scale " << scale;
            }
        }
    }
}
