// The document tests' fixture: a World with a recorder and a scratch folder for files; the
// expected texts are the literals of DocumentLiterals.h.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/dir.h>
#include <wx/filename.h>

#include "ControlPoints.h"
#include "DocumentCompare.h"
#include "DocumentLiterals.h"
#include "RecordingView.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_World = std::make_unique<World>(&m_View, &m_View);
        m_Dir = wxFileName::CreateTempFileName("zorvdoc");
        wxRemoveFile(m_Dir);
        wxFileName::Mkdir(m_Dir);
    }
    void TearDown() override {
        m_World.reset();
        wxFileName::Rmdir(m_Dir, wxPATH_RMDIR_RECURSIVE);
    }

    World& W() { return *m_World; }
    int Count() const { return static_cast<int>(m_World->m_Objects->GetCount()); }
    Box* Nth(int i) const { return m_World->m_Objects->Item(i)->GetData(); }
    wxString Path(const char* name) const { return m_Dir + "/" + name; }

    // The scene line the World assembles now.
    std::string SceneLine() {
        wxString line;
        EXPECT_TRUE(W().OnXMLFileSave(line));
        return std::string(line.utf8_str());
    }
    // The scene of the format's example: a new sphere and a Bezier with two points.
    void BuildExample() {
        W().OnMenu(Commands::NewSphere);
        W().OnMenu(Commands::NewBezier);
        Surface* surface = dynamic_cast<Surface*>(W().m_SelObject);
        AddPoint(W(), surface, -2, -2);
        AddPoint(W(), surface, 2, 2);
        surface->ProcessCtrlPoints();
    }

    RecordingView m_View;
    std::unique_ptr<World> m_World;
    wxString m_Dir;
};
