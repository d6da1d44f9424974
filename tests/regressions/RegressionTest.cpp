// Faults found by the fuzzing campaign and the random-operation soak, kept as tests: every
// document under data/regressions is opened as the Open command opens it, then saved, drawn
// and picked; and the scene situations that went wrong are played again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>

#include <wx/dir.h>
#include <wx/filename.h>

#include "DocumentCompare.h"
#include "GLTestContext.h"
#include "SceneTest.h"
#include "RecordingView.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "render/GLScene.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

class Regressions : public SceneTest<400, 300> {
protected:
    // A NURBS surface (command 1) with count points added by right clicks on a grid.
    NURBS* NurbsWith(int count) {
        W().OnMenu(Commands::NewNurbs);
        NURBS* surface = dynamic_cast<NURBS*>(W().m_SelObject);
        for (int i = 0; i < count; ++i)
            W().OnMouseRDown(150 + (i % 8) * 15, 100 + (i / 8) * 15, new Tool::Idents(0), kW, kH);
        return surface;
    }
};

template <typename F>
double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(Regressions, EveryDocumentOpensSavesAndDraws) {
    wxArrayString files;
    wxDir::GetAllFiles(ZORV_TEST_DATA "/regressions", &files, "*.xml", wxDIR_FILES);
    ASSERT_FALSE(files.empty());
    for (const wxString& path : files) {
        SCOPED_TRACE(path.ToStdString());
        wxString text, reason;
        ASSERT_EQ(Document::ReadTextFile(path, text, reason), Document::ReadResult::Ok) << reason;
        World world(&m_View, &m_View);
        const bool opened = world.OnXMLFileOpen(text);
        wxString line;
        ASSERT_TRUE(world.OnXMLFileSave(line));
        // Drawing and picking a hostile document's scene stays within a blink.
        const double seconds = Seconds([&] {
            GLScene::DrawScene(false, &world);
            RenderWorld(world);
            delete PickAt(world, kW / 2, kH / 2);
        });
        EXPECT_LT(seconds, 2.0);
        if (!opened)
            continue;
        // What was read is written back the same way the next time round.
        World again(&m_View, &m_View);
        ASSERT_TRUE(again.OnXMLFileOpen(wxString(Document::kDeclaration) + Document::kRootStart +
                                        line + Document::kRootEnd));
        wxString second;
        ASSERT_TRUE(again.OnXMLFileSave(second));
        EXPECT_TRUE(SameDocument(std::string(line.utf8_str()), second));
    }
}

// A paste after an open used to give the pasted surface's points the numbers they had in the
// scene they were copied from, which the new scene may since have handed to its objects.
TEST_F(Regressions, PastedSurfacePointsGetNumbersOfTheirOwn) {
    for (int i = 0; i < 20; ++i)
        W().OnMenu(Commands::NewSphere);
    NurbsWith(3);
    W().OnCopyPaste(Commands::ClipCopy);
    ASSERT_TRUE(W().OnXMLFileOpen(wxString(Document::kDeclaration) + Document::kRootStart +
                                  Document::kRootEnd));
    for (int i = 0; i < 30; ++i)
        W().OnMenu(Commands::NewSphere);
    W().OnMouseMove(200, 150, kW, kH);
    W().OnCopyPaste(Commands::ClipPaste);
    Surface* pasted = dynamic_cast<Surface*>(W().m_SelObject);
    ASSERT_NE(pasted, nullptr);
    std::set<unsigned int> objects;
    for (auto node = W().m_Objects->GetFirst(); node; node = node->GetNext())
        objects.insert(node->GetData()->GetName());
    unsigned int expected = pasted->GetName();
    for (auto p = pasted->GetCtrlPoints()->GetFirst(); p; p = p->GetNext()) {
        EXPECT_EQ(p->GetData()->GetName(), ++expected);
        EXPECT_EQ(objects.count(p->GetData()->GetName()), 0u);
    }
    EXPECT_EQ(W().m_NextName, expected + 1);
}

}  // namespace
