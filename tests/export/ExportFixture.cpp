// The export tests' fixture: a folder of its own and scenes made as the commands make them.
#include "ExportFixture.h"

#include <wx/colour.h>
#include <wx/filename.h>

#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

// Also the fresh start of each case of a table: the folder of the case before goes first.
void ExportFixture::SetUp() {
    RemoveDir();
    SceneTest::SetUp();
    m_Dir = wxFileName::CreateTempFileName("zorvmesh").utf8_string();
    wxRemoveFile(wxString::FromUTF8(m_Dir));
    wxMkdir(wxString::FromUTF8(m_Dir));
}

void ExportFixture::TearDown() {
    RemoveDir();
    SceneTest::TearDown();
}

void ExportFixture::RemoveDir() {
    if (!m_Dir.empty())
        wxFileName::Rmdir(wxString::FromUTF8(m_Dir), wxPATH_RMDIR_RECURSIVE);
    m_Dir.clear();
}

Box* ExportFixture::Shape(int code) {
    W().OnMenu(code);
    Box* shape = W().m_SelObject;
    if (auto* q = dynamic_cast<Quadric*>(shape)) {
        q->ChangeCoords(5.0f, 3.0f, 1.0f);
        q->SetAngleX(35.0f);
        q->SetAngleY(-20.0f);
    }
    return shape;
}

Surface* ExportFixture::SurfaceWith(int code, int n) {
    W().OnMenu(code);
    auto* surface = dynamic_cast<Surface*>(W().m_SelObject);
    for (int i = 0; i < n; ++i) {
        const int c = i % Surface::kGridSide, r = i / Surface::kGridSide;
        // A sheet bent in both directions, so that every row and column is a real curve.
        const float x = -2.0f + 1.5f * c, y = -4.0f + 1.2f * r;
        const float z = 1.0f + 0.15f * (c - 3.5f) * (c - 3.5f) - 0.1f * (r - 3.5f) * (r - 3.5f);
        surface->GetCtrlPoints()->Append(
            new CtrlPoint(W().m_NextName++, x, y, z, 0.0f, 0.0f, 0.5f, 0.5f));
        surface->Increment();
    }
    return surface;
}
