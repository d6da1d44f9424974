// The scene export with a geometry source that cannot give what it is asked for: a source
// that is not ready stops the export before any file is touched, a capture that fails stops
// it at that object. Either way the user is told why, files already there stay as they
// were, nothing is left beside them, and the source is gone (the context's state restored)
// before the message shows.
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/defs.h>
#include <wx/dir.h>

#include "ExportFixture.h"
#include "TestFiles.h"
#include "scene/Commands.h"
#include "scene/GeometrySource.h"
#include "scene/World.h"

namespace {

// One triangle for every object, until the capture numbered failAt (from 0) fails.
class ScriptedSource final : public GeometrySource {
public:
    ScriptedSource(bool ready, int failAt, const RecordingView& view, bool& quietWhenGone)
        : m_Ready(ready), m_FailAt(failAt), m_View(view), m_QuietWhenGone(quietWhenGone) {}
    ~ScriptedSource() override { m_QuietWhenGone = m_View.m_Messages.empty(); }

    bool IsReady() const override { return m_Ready; }
    bool Capture(Box&, ObjectGeometry& out) override {
        out.Clear();
        if (m_Captures++ == m_FailAt)
            return false;
        out.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        out.triangles = {0, 1, 2};
        return true;
    }

private:
    bool m_Ready;
    int m_FailAt, m_Captures = 0;
    const RecordingView& m_View;
    bool& m_QuietWhenGone;
};

}  // namespace

class GeometrySourceFailures : public ExportFixture {};

TEST_F(GeometrySourceFailures, ExportStopsAndLeavesTheFolderAsItWas) {
    const struct Case {
        const char* name;
        bool ready;
        int failAt;
        const char* reason;  // the expected reason; %s: the failing object's name
    } cases[] = {
        {"not ready", false, -1,
         "the OpenGL context offers no framebuffer object to capture the scene in"},
        {"second capture fails", true, 1, "the geometry of %s could not be taken from OpenGL"},
    };
    bool first = true;
    for (const Case& c : cases)
        for (int id : {int(Commands::ExportObj), int(Commands::ExportStl)}) {
            SCOPED_TRACE(std::string(c.name) + (id == Commands::ExportObj ? " OBJ" : " STL"));
            if (!first) {  // a fresh scene and folder for every case
                TearDown();
                SetUp();
                m_View.m_Messages.clear();
            }
            first = false;
            Shape(Commands::NewSphere);
            Box* second = Shape(Commands::NewTetrahedron);
            Shape(Commands::NewCone);
            W().m_CenterX = 1.5f;
            W().m_CenterY = -2.0f;
            W().m_Zoom = 7.0f;
            // Earlier exports in the folder, which must survive.
            for (const char* name : {"scene.obj", "scene.mtl", "scene.stl"})
                TestFiles::Write(File(name), std::string("earlier ") + name);
            wxArrayString before;
            wxDir::GetAllFiles(wxString::FromUTF8(m_Dir), &before, wxEmptyString,
                               wxDIR_FILES | wxDIR_HIDDEN);

            std::vector<float> view;  // the pan and zoom the source was started with
            bool quietWhenGone = false;
            const std::string path = File(id == Commands::ExportObj ? "scene.obj" : "scene.stl");
            EXPECT_FALSE(
                W().OnExportScene(id, wxString::FromUTF8(path), [&](float x, float y, float zoom) {
                    view = {x, y, zoom};
                    return std::make_unique<ScriptedSource>(c.ready, c.failAt, m_View,
                                                            quietWhenGone);
                }));
            EXPECT_EQ(view, (std::vector<float>{1.5f, -2.0f, 7.0f}));
            EXPECT_TRUE(quietWhenGone) << "the source outlived the export";
            ASSERT_EQ(m_View.m_Messages.size(), 1u);
            wxString reason = c.reason;
            reason.Replace("%s", World::SelectorEntry(*second));
            EXPECT_EQ(m_View.m_Messages[0].text,
                      "Error exporting the scene. Error description:" + reason);
            EXPECT_EQ(m_View.m_Messages[0].caption, "Export error");
            EXPECT_EQ(m_View.m_Messages[0].style, wxICON_ERROR | wxOK);
            EXPECT_EQ(m_View.Field(4), "Error when exporting");

            wxArrayString after;
            wxDir::GetAllFiles(wxString::FromUTF8(m_Dir), &after, wxEmptyString,
                               wxDIR_FILES | wxDIR_HIDDEN);
            EXPECT_EQ(after, before);
            for (const char* name : {"scene.obj", "scene.mtl", "scene.stl"})
                EXPECT_EQ(TestFiles::Read(File(name)), std::string("earlier ") + name);
        }
}
