// Random-operation soak: long seeded sequences of everything a user can do to a World (every
// command code, keys, wheel, mouse presses, drags and releases at random pixels with real
// pick records, the object selector, odd text, colours, opacities, the clipboard, undo,
// saving and reopening), with the scene checked for soundness after every step.
// SOAK_STEPS and SOAK_SEED set the length and the seed of the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <wx/arrstr.h>
#include <wx/ctrlsub.h>
#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "SceneTest.h"
#include "GLTestContext.h"
#include "DocumentCompare.h"
#include "ItemList.h"
#include "RecordingView.h"
#include "document/DocumentFile.h"
#include "document/DocumentText.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

using Entries = ItemList;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string Utf8(const wxString& s) {
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

// Whether a text object holds what a document cannot carry: white space alone reads back as
// empty, and a line break is lost when a file's lines are joined (lineBreaks).
bool HasLossyText(const World& world, bool lineBreaks) {
    for (auto node = world.GetObjects()->GetFirst(); node; node = node->GetNext()) {
        const Text* text = dynamic_cast<const Text*>(node->GetData());
        if (!text)
            continue;
        const wxString& s = text->m_Str;
        if ((lineBreaks && s.find_first_of("\r\n") != wxString::npos) ||
            (!s.empty() && s.find_first_not_of(lineBreaks ? " \t" : " \t\r\n") == wxString::npos))
            return true;
    }
    return false;
}

class Soak : public SceneTest<400, 300> {
protected:
    // More objects than this make the random walk delete rather than create.
    static constexpr int kCrowd = 24;

    void SetUp() override {
        SceneTest::SetUp();
        m_Path = wxFileName::CreateTempFileName("zorvsoak");
    }
    void TearDown() override {
        m_World.reset();
        wxRemoveFile(m_Path);
    }

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Rng); }
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    int Pixel(int extent) { return Chance(5) ? Rand(-50, extent + 50) : Rand(0, extent - 1); }

    wxString OddText() {
        static const char* const kPieces[] = {"a",
                                              "Z",
                                              "&",
                                              "<",
                                              ">",
                                              "&amp;",
                                              "\"",
                                              "'",
                                              " ",
                                              "\t",
                                              "\n",
                                              "\r\n",
                                              "]]>",
                                              "<!--",
                                              "\xc3\xbc",
                                              "\xe2\x82\xac",
                                              "\xf0\x9f\x98\x80",
                                              "\xef\xbb\xbf",
                                              "%s",
                                              "%d",
                                              "\\",
                                              "0",
                                              "-1e30",
                                              "</m_Str>",
                                              "<zorvform form = \"Sphere\">",
                                              "\x01",
                                              "\x7f"};
        wxString text;
        const int n = Rand(0, 12);
        for (int i = 0; i < n; ++i)
            text += wxString::FromUTF8(kPieces[Rand(0, std::size(kPieces) - 1)]);
        return text;
    }

    int Count() const { return static_cast<int>(m_World->m_Objects->GetCount()); }

    // One random user action.
    void Step() {
        World& w = *m_World;
        // Every command, and codes that name none (7 to 10, 0, -1, 19, 5000; one past the
        // last control order for the controller).
        using namespace Commands;
        static const int kCodes[] = {NewNurbs,
                                     NewBezier,
                                     NewCylinder,
                                     NewSphere,
                                     NewCone,
                                     NewTeapot,
                                     7,
                                     8,
                                     9,
                                     10,
                                     Undo,
                                     Redo,
                                     NewTetrahedron,
                                     NewOctahedron,
                                     NewDodecahedron,
                                     NewIcosahedron,
                                     NewRhombicDodecahedron,
                                     NewTorus,
                                     Cut,
                                     Copy,
                                     Paste,
                                     Delete,
                                     TransformQuadric,
                                     0,
                                     -1,
                                     19,
                                     5000};
        static const int kControl[] = {PanUp,      PanDown,       PanLeft,     PanRight,
                                       ZoomOut,    ZoomIn,        RotateYPlus, RotateYMinus,
                                       CenterView, CenterView + 1};
        static const int kKeys[] = {WXK_DELETE,  WXK_SPACE,   WXK_LEFT,       WXK_RIGHT,
                                    WXK_UP,      WXK_DOWN,    WXK_NUMPAD8,    WXK_NUMPAD2,
                                    WXK_NUMPAD6, WXK_NUMPAD4, WXK_NUMPAD_ADD, WXK_NUMPAD_SUBTRACT,
                                    'A',         WXK_ESCAPE,  WXK_RETURN};
        // A crowded scene makes every pick and frame slower: then the user often picks an
        // object in the selector and deletes it.
        if (Count() > kCrowd && Chance(30)) {
            Entries combo;
            w.OnComboObject(combo);
            w.OnComboSelect(combo.GetString(Rand(1, combo.GetCount() - 1)));
            w.OnMenu(Commands::Delete);
            return;
        }
        const int kind = Rand(0, 99);
        if (kind < 14) {
            w.OnMenu(kCodes[Rand(0, std::size(kCodes) - 1)]);
        } else if (kind < 20) {
            w.OnSetControlOrder(kControl[Rand(0, std::size(kControl) - 1)]);
        } else if (kind < 28) {
            w.OnKeyDown(kKeys[Rand(0, std::size(kKeys) - 1)]);
        } else if (kind < 32) {
            w.OnMouseWheel(Rand(-3, 3));
        } else if (kind < 52) {
            // A left press with its real pick, a drag and the release.
            const int x = Pixel(kW), y = Pixel(kH);
            w.OnMouseMove(x, y, kW, kH);
            w.OnMouseLDown(PickAt(w, x, y));
            const int moves = Rand(0, 4);
            int mx = x, my = y;
            for (int i = 0; i < moves; ++i) {
                mx += Rand(-40, 40);
                my += Rand(-40, 40);
                w.OnMouseMove(mx, my, kW, kH);
            }
            if (Chance(95))
                w.OnMouseLUp(mx, my);
        } else if (kind < 62) {
            const int x = Pixel(kW), y = Pixel(kH);
            w.OnMouseMove(x, y, kW, kH);
            w.OnMouseRDown(x, y, PickAt(w, x, y), kW, kH);
            if (Chance(60))
                w.OnMouseMove(x + Rand(-30, 30), y + Rand(-30, 30), kW, kH);
            if (Chance(90))
                w.OnMouseRUp();
        } else if (kind < 66) {
            w.OnMouseMove(Pixel(kW), Pixel(kH), kW, kH);
        } else if (kind < 70) {
            Entries combo;
            w.OnComboObject(combo);
            if (combo.GetCount() > 0 && Chance(85))
                w.OnComboSelect(combo.GetString(Rand(0, combo.GetCount() - 1)));
            else
                w.OnComboSelect(Chance(50) ? OddText() : wxString("Sphere::99999999999999999"));
        } else if (kind < 73) {
            w.OnText(OddText());
        } else if (kind < 76) {
            w.OnColor(wxColour(Rand(0, 255), Rand(0, 255), Rand(0, 255), Rand(0, 255)));
        } else if (kind < 79) {
            w.OnAlpha(Chance(90) ? Rand(0, 100) : Rand(-1000, 1000));
        } else if (kind < 84) {
            static const int kClip[] = {Commands::ClipCopy, Commands::ClipPaste, Commands::ClipCut,
                                        0};
            w.OnCopyPaste(kClip[Rand(0, 3)]);
        } else if (kind < 88) {
            w.OnDoUndoRedo();
        } else if (kind < 91) {
            w.DeleteSelected();
        } else if (kind < 94) {
            w.OnSpin(static_cast<float>(Rand(-20, 20)), static_cast<float>(Rand(-20, 20)));
        } else if (kind < 96) {
            w.RotateScene();
        } else if (kind < 97) {
            w.OnSaving(true);
            w.OnSaving(false);
        } else {
            ReopenThroughFile();
        }
    }

    // Saves the scene into a document file and opens that file again, as Save and Open do.
    void ReopenThroughFile() {
        wxString line, reason, text;
        ASSERT_TRUE(m_World->OnXMLFileSave(line));
        const bool lossy = HasLossyText(*m_World, true);
        ASSERT_TRUE(Document::WriteSceneFile(m_Path, line, reason)) << reason;
        ASSERT_EQ(Document::ReadTextFile(m_Path, text, reason), Document::ReadResult::Ok);
        ASSERT_TRUE(m_World->OnXMLFileOpen(text));
        wxString again;
        ASSERT_TRUE(m_World->OnXMLFileSave(again));
        if (!lossy) {
            ASSERT_TRUE(SameDocument(Utf8(again), Utf8(line)));
        }
    }

    // The scene is sound: the axis first and alone, the selection inside the scene, counts
    // within the surface's limit, identity numbers already handed out and unique among the
    // objects, and control-point numbers unique within their surface and never an object's
    // (a pick matches the objects first; copies of a surface may share point numbers).
    void CheckSound(long step) {
        const World& w = *m_World;
        ASSERT_NE(w.m_Objects, nullptr);
        ASSERT_GT(w.m_Objects->GetCount(), 0u);
        ASSERT_EQ(w.m_Objects->GetFirst()->GetData(), w.m_Axis) << "step " << step;
        ASSERT_EQ(w.m_Axis->GetName(), Axis::kName);
        std::set<unsigned int> objectNames;
        std::set<unsigned int> pointNames;
        bool selFound = w.m_SelObject == nullptr;
        bool pointFound = w.m_SelPoint == nullptr;
        for (auto node = w.m_Objects->GetFirst(); node; node = node->GetNext()) {
            Box* obj = node->GetData();
            ASSERT_NE(obj, nullptr);
            if (obj == w.m_SelObject)
                selFound = true;
            if (node != w.m_Objects->GetFirst()) {
                ASSERT_NE(obj, w.m_Axis) << "step " << step;
                ASSERT_LT(obj->GetName(), w.m_NextName) << "step " << step;
            }
            ASSERT_TRUE(objectNames.insert(obj->GetName()).second)
                << "object number " << obj->GetName() << " twice at step " << step;
            Surface* surface = dynamic_cast<Surface*>(obj);
            if (!surface)
                continue;
            ASSERT_NE(surface->GetCtrlPoints(), nullptr);
            const int points = static_cast<int>(surface->GetCtrlPoints()->GetCount());
            ASSERT_LE(points, surface->m_Limit) << "step " << step;
            ASSERT_EQ(surface->m_LimitCount, points) << "step " << step;
            std::set<unsigned int> own;
            for (auto p = surface->GetCtrlPoints()->GetFirst(); p; p = p->GetNext()) {
                const unsigned int name = p->GetData()->GetName();
                ASSERT_LT(name, w.m_NextName)
                    << "point of surface " << surface->GetName() << " at step " << step;
                ASSERT_TRUE(own.insert(name).second)
                    << "point number " << name << " twice in surface " << surface->GetName()
                    << " at step " << step;
                pointNames.insert(name);
                if (p->GetData() == w.m_SelPoint)
                    pointFound = true;
            }
        }
        for (unsigned int name : pointNames)
            ASSERT_EQ(objectNames.count(name), 0u)
                << "point number " << name << " is an object's at step " << step;
        ASSERT_TRUE(selFound) << "selection outside the scene at step " << step;
        // The commands that select a new object keep the point (they leave m_SelPoint as it
        // was); a drag or delete then still acts on that point, which must be in the scene.
        ASSERT_TRUE(pointFound) << "selected point outside the scene at step " << step;
        ASSERT_GE(w.m_Zoom, -250.0f);
        ASSERT_LE(w.m_Zoom, 250.0f);
        ASSERT_GE(w.m_SceneAngleX, -359);
        ASSERT_LE(w.m_SceneAngleX, 359);
        ASSERT_GE(w.m_SceneAngleY, -359);
        ASSERT_LE(w.m_SceneAngleY, 359);
    }

    // The saved scene opened in another World and saved again gives the same bytes.
    void CheckRoundTrip(long step) {
        wxString line;
        ASSERT_TRUE(m_World->OnXMLFileSave(line));
        const wxString doc =
            wxString(Document::kDeclaration) + Document::kRootStart + line + Document::kRootEnd;
        RecordingView view;
        World copy(&view, &view);
        ASSERT_TRUE(copy.OnXMLFileOpen(doc)) << "step " << step;
        ASSERT_EQ(copy.m_Objects->GetCount(), m_World->m_Objects->GetCount()) << "step " << step;
        wxString again;
        ASSERT_TRUE(copy.OnXMLFileSave(again));
        if (!HasLossyText(*m_World, false)) {
            ASSERT_TRUE(SameDocument(Utf8(again), Utf8(line))) << "step " << step;
        }
    }

    void Run(long steps, std::uint32_t seed) {
        m_Rng.seed(seed);
        for (long i = 0; i < steps; ++i) {
            Step();
            if (HasFatalFailure())
                return;
            CheckSound(i);
            if (HasFatalFailure())
                return;
            if (i % 97 == 0)
                CheckRoundTrip(i);
            if (i % 211 == 0) {
                const Picture p = RenderWorld(*m_World);
                ASSERT_EQ(p.Width(), kW);
            }
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << ", step " << i;
                return;
            }
        }
    }

    std::mt19937 m_Rng;
    wxString m_Path;
};

TEST_F(Soak, RandomOperationsKeepTheSceneSound) {
    const long steps = EnvNumber("SOAK_STEPS", 100000);
    const std::uint32_t seed = static_cast<std::uint32_t>(EnvNumber("SOAK_SEED", 20240611));
    Run(steps, seed);
}

}  // namespace
