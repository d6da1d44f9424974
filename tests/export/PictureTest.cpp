// The exported geometry is what the view draws. Tessellation: every point the view's own
// drawing of an object passes to OpenGL lands, projected the same way, on an exported
// vertex, and every exported vertex on one of those points. Picture: the exported OBJ read
// back and drawn as wire frames with the view's projection covers the scene's own frame,
// in the colours and opacity of its materials, and stays inside the frame's outline (a
// wire of triangles also shows the diagonals of quads, so its outline, not its pixels, is
// compared).
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>

#include <wx/colour.h>

#include "ExportFixture.h"
#include "GLTestContext.h"
#include "TestOutput.h"
#include "objects/Object.h"
#include "render/GeometryCapture.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/Surface.h"

class Pictures;

namespace {

struct Scene {
    const char* name;
    std::function<void(Pictures&)> make;
};

// Window position of a point: x, y in pixels (origin bottom left), z the window depth.
struct WindowPoint {
    double x, y, z;
};

}  // namespace

class Pictures : public ExportFixture {
public:
    Box* AddShape(int code) { return Shape(code); }
    Surface* AddSurface(int code, int n) { return SurfaceWith(code, n); }
    World& TheWorld() { return W(); }

protected:
    // The view's modelview for the scene (eye, pan, zoom) and its projection and viewport.
    void ViewMatrices(GLdouble (&model)[16], GLdouble (&projection)[16], GLint (&viewport)[4]) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(-W().m_CenterX, -W().m_CenterY, W().m_Zoom);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glPopMatrix();
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }

    // Every vertex the view's drawing of obj passes on, in window coordinates, taken in
    // feedback mode with the view's own projection: the object drawn as World::Render
    // draws it.
    std::vector<WindowPoint> ViewPoints(Box& obj) {
        std::vector<GLfloat> buffer(1 << 22);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        glPushMatrix();
        glTranslatef(-W().m_CenterX, -W().m_CenterY, W().m_Zoom);
        GeometryCapture::DrawObject(obj);
        glPopMatrix();
        const GLint n = glRenderMode(GL_RENDER);
        EXPECT_GE(n, 0);
        std::vector<WindowPoint> points;
        ForEachFeedbackVertex(buffer.data(), n, [&](float x, float y, float z) {
            points.push_back({x, y, z});
        });
        return points;
    }

    // The OBJ file's vertices of one object, projected as the view projects them.
    std::vector<WindowPoint> Projected(const ObjFile& obj, const ObjFile::Object& o) {
        GLdouble model[16], projection[16];
        GLint viewport[4];
        ViewMatrices(model, projection, viewport);
        std::vector<WindowPoint> points;
        for (int i : o.vertices) {
            const auto& v = obj.vertices[i];
            WindowPoint p;
            gluProject(v[0], v[1], v[2], model, projection, viewport, &p.x, &p.y, &p.z);
            points.push_back(p);
        }
        return points;
    }

    // How many of `these` have no point of `in` within the tolerance.
    static int Unmatched(const std::vector<WindowPoint>& these,
                         const std::vector<WindowPoint>& in) {
        constexpr double kPixels = 0.01, kDepth = 1e-5;
        std::map<std::pair<long, long>, std::vector<WindowPoint>> cells;
        for (const WindowPoint& p : in)
            cells[{std::lround(p.x), std::lround(p.y)}].push_back(p);
        int unmatched = 0;
        for (const WindowPoint& p : these) {
            bool found = false;
            for (long dx = -1; dx <= 1 && !found; ++dx)
                for (long dy = -1; dy <= 1 && !found; ++dy) {
                    auto it = cells.find({std::lround(p.x) + dx, std::lround(p.y) + dy});
                    if (it == cells.end())
                        continue;
                    for (const WindowPoint& q : it->second)
                        found |= std::fabs(p.x - q.x) < kPixels && std::fabs(p.y - q.y) < kPixels &&
                                 std::fabs(p.z - q.z) < kDepth;
                }
            unmatched += !found;
        }
        return unmatched;
    }

    // The OBJ file drawn as the view draws: eye, pan and zoom, the view's projection, line
    // polygon mode, each object in its material's colour and opacity.
    Picture DrawObj(const ObjFile& obj) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glTranslatef(-W().m_CenterX, -W().m_CenterY, W().m_Zoom);
        for (const ObjFile::Object& o : obj.objects) {
            const ObjFile::Material& m = obj.materials.at(o.material);
            glColor4f(m.kd[0], m.kd[1], m.kd[2], m.d);
            glBegin(GL_TRIANGLES);
            for (const auto& f : o.faces)
                for (int i : f)
                    glVertex3fv(obj.vertices[i].data());
            glEnd();
            for (const auto& line : o.lines) {
                glBegin(GL_LINE_STRIP);
                for (int i : line)
                    glVertex3fv(obj.vertices[i].data());
                glEnd();
            }
        }
        glPopMatrix();
        return ReadPicture();
    }
};

namespace {

// Pixels of the picture that are not background, right of the axis's corner.
std::vector<std::vector<bool>> Drawn(const Picture& p, int fromX) {
    std::vector<std::vector<bool>> drawn(p.Height(), std::vector<bool>(p.Width(), false));
    for (int y = 0; y < p.Height(); ++y)
        for (int x = fromX; x < p.Width(); ++x)
            drawn[y][x] = !p.IsBackground(p.At(x, y));
    return drawn;
}

bool Near(const std::vector<std::vector<bool>>& d, int x, int y, int r) {
    for (int yy = std::max(0, y - r); yy <= std::min<int>(d.size() - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min<int>(d[0].size() - 1, x + r); ++xx)
            if (d[yy][xx])
                return true;
    return false;
}

const Scene kScenes[] = {
    {"Sphere", [](Pictures& t) { t.AddShape(Commands::NewSphere); }},
    {"Cylinder", [](Pictures& t) { t.AddShape(Commands::NewCylinder); }},
    {"Cone", [](Pictures& t) { t.AddShape(Commands::NewCone); }},
    {"Teapot", [](Pictures& t) { t.AddShape(Commands::NewTeapot); }},
    {"Tetrahedron", [](Pictures& t) { t.AddShape(Commands::NewTetrahedron); }},
    {"Octahedron", [](Pictures& t) { t.AddShape(Commands::NewOctahedron); }},
    {"Dodecahedron", [](Pictures& t) { t.AddShape(Commands::NewDodecahedron); }},
    {"Icosahedron", [](Pictures& t) { t.AddShape(Commands::NewIcosahedron); }},
    {"RhombicDodecahedron", [](Pictures& t) { t.AddShape(Commands::NewRhombicDodecahedron); }},
    {"Torus", [](Pictures& t) { t.AddShape(Commands::NewTorus); }},
    {"BEZIER 8", [](Pictures& t) { t.AddSurface(Commands::NewBezier, 8); }},
    {"BEZIER 16", [](Pictures& t) { t.AddSurface(Commands::NewBezier, 16); }},
    {"BEZIER 64", [](Pictures& t) { t.AddSurface(Commands::NewBezier, 64); }},
    {"NURBS 8", [](Pictures& t) { t.AddSurface(Commands::NewNurbs, 8); }},
    {"NURBS 16", [](Pictures& t) { t.AddSurface(Commands::NewNurbs, 16); }},
    {"NURBS 64", [](Pictures& t) { t.AddSurface(Commands::NewNurbs, 64); }},
    {"Text with a line break",
     [](Pictures& t) {
         wxString text("Zorv\nCo");
         t.TheWorld().OnText(text);
         auto* shape = dynamic_cast<Quadric*>(t.TheWorld().m_SelObject);
         shape->ChangeCoords(-4.0f, 2.0f, 1.0f);
         shape->SetAngleY(25.0f);
     }},
    // Several objects in colours with opacity, turned with the scene, panned and zoomed:
    // the export leaves out pan and zoom, the picture puts them back.
    {"Mixed, rotated, panned and zoomed",
     [](Pictures& t) {
         World& w = t.TheWorld();
         t.AddShape(Commands::NewSphere)->SetColor(wxColour(0, 0, 255));
         t.AddShape(Commands::NewTorus)->SetColor(wxColour(255, 255, 0));
         Surface* s = t.AddSurface(Commands::NewNurbs, 24);
         s->SetColor(wxColour(0, 255, 0));
         s->SetAlpha(40);
         w.OnKeyDown(WXK_NUMPAD8);  // scene rotation about X
         w.OnKeyDown(WXK_NUMPAD6);  // and about Y
         w.m_CenterX = 1.5f;
         w.m_CenterY = -1.0f;
         w.m_Zoom = 6.0f;
     }},
};

}  // namespace

TEST_F(Pictures, ExportIsWhatTheViewDraws) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        SetUp();
        scene.make(*this);
        for (auto node = W().GetObjects()->GetFirst(); node; node = node->GetNext())
            if (node->GetData() != static_cast<Box*>(W().m_Axis) &&
                node->GetData()->m_Alpha == 100) {
                node->GetData()->SetColor(wxColour(230, 30, 200));
                node->GetData()->SetAlpha(80);
            }
        W().m_Saving = true;  // no selection decorations in the frame
        const Picture frame = RenderWorld(W());
        const std::string path = File("scene.obj");
        ASSERT_TRUE(W().OnExportScene(Commands::ExportObj, wxString::FromUTF8(path),
                                      GeometryCapture::Start));
        const ObjFile obj = ReadObj(path);
        ASSERT_TRUE(obj.ok);
        ASSERT_EQ(obj.objects.size(), W().GetObjects()->GetCount() - 1);

        // Tessellation: the same points, one object at a time.
        size_t i = 0;
        for (auto node = W().GetObjects()->GetFirst(); node; node = node->GetNext()) {
            if (node->GetData() == static_cast<Box*>(W().m_Axis))
                continue;
            const ObjFile::Object& o = obj.objects[i++];
            const std::vector<WindowPoint> view = ViewPoints(*node->GetData());
            const std::vector<WindowPoint> written = Projected(obj, o);
            ASSERT_FALSE(view.empty()) << o.name;
            EXPECT_EQ(Unmatched(view, written), 0) << o.name << ": drawn but not written";
            EXPECT_EQ(Unmatched(written, view), 0) << o.name << ": written but not drawn";
        }

        // Picture: right of the axis (the axis is never exported).
        const int fromX = ProjectToWindow(W(), -16.0f, 0.0f, 0.0f).x;
        const Picture drawnObj = DrawObj(obj);
        const auto f = Drawn(frame, fromX), o = Drawn(drawnObj, fromX);
        int framePixels = 0, uncovered = 0, objPixels = 0, outside = 0;
        // Colours where both draw. Where the triangles' wires cross or an edge shared by two
        // triangles is drawn twice (once each way, so the depth test lets both through),
        // the colour is blended twice; a wrong colour or opacity matches nowhere.
        int shared = 0, sameColour = 0;
        // The frame's outline row by row: its first and last drawn column.
        std::vector<int> first(frame.Height(), frame.Width()), last(frame.Height(), -1);
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = fromX; x < frame.Width(); ++x)
                if (f[y][x]) {
                    first[y] = std::min(first[y], x);
                    last[y] = std::max(last[y], x);
                }
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = fromX; x < frame.Width(); ++x) {
                if (f[y][x]) {
                    ++framePixels;
                    uncovered += !Near(o, x, y, 1);
                }
                if (o[y][x]) {
                    ++objPixels;
                    bool in = false;
                    for (int yy = std::max(0, y - 1); yy <= std::min(frame.Height() - 1, y + 1);
                         ++yy)
                        in |= x >= first[yy] - 1 && x <= last[yy] + 1;
                    outside += !in;
                }
                if (f[y][x] && o[y][x]) {
                    const Rgb a = frame.At(x, y), b = drawnObj.At(x, y);
                    ++shared;
                    sameColour += std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 &&
                                  std::abs(a.b - b.b) <= 3;
                }
            }
        ASSERT_GT(framePixels, 50);
        EXPECT_LE(uncovered, framePixels / 200) << "frame pixels without an exported wire";
        EXPECT_LE(outside, objPixels / 200) << "exported wires outside the frame's outline";
        EXPECT_GE(sameColour, shared / 5) << "colour and opacity of the materials";
        if (HasFailure()) {
            frame.SavePng(TestOutput::PathFor("-frame.png"));
            drawnObj.SavePng(TestOutput::PathFor("-exported.png"));
        }
    }
}
