// The numbers behind the command names and window identifiers: every other file uses the
// names (or, for the commands that make a shape, the kind table), so these tests are the one
// place that says which number each name stands for.
#include <gtest/gtest.h>

#include <set>

#include <wx/defs.h>

#include "main/WindowIds.h"
#include "scene/Commands.h"
#include "scene/ShapeKinds.h"

// Each row sets a constant beside a literal, so a renumbered constant no longer agrees with its
// row: Commands::Undo has to come out as 11 and WindowId::Credits as 5105. Nothing here asks the
// numbers to differ from one another. Commands::PanUp and WindowId::ControlUp both stand for 5120,
// and TransformQuadric is 6007 as a command and as a window identifier.
TEST(CommandCodes, EveryNameHasItsNumber) {
    struct Pin {
        // Only labels the failure message; it is never compared with anything, so it has to be
        // kept in step with the constant by hand.
        const char* name;
        // Rows are filled by position: value is the constant as the program has it, number the
        // literal it is held to. The number must stay a literal, since naming the constant twice
        // would make the row pass whatever its value.
        int value, number;
    } pins[] = {
        // World::OnMenu
        {"NewNurbs", Commands::NewNurbs, 1},
        {"NewBezier", Commands::NewBezier, 2},
        {"NewCylinder", Commands::NewCylinder, 3},
        {"NewSphere", Commands::NewSphere, 4},
        {"NewCone", Commands::NewCone, 5},
        {"NewTeapot", Commands::NewTeapot, 6},
        {"Undo", Commands::Undo, 11},
        {"Redo", Commands::Redo, 12},
        {"NewTetrahedron", Commands::NewTetrahedron, 13},
        {"NewOctahedron", Commands::NewOctahedron, 14},
        {"NewDodecahedron", Commands::NewDodecahedron, 15},
        {"NewIcosahedron", Commands::NewIcosahedron, 16},
        {"NewRhombicDodecahedron", Commands::NewRhombicDodecahedron, 17},
        {"NewTorus", Commands::NewTorus, 18},
        {"Cut", Commands::Cut, 5031},
        {"Copy", Commands::Copy, 5032},
        {"Paste", Commands::Paste, 5033},
        {"Delete", Commands::Delete, 5038},
        {"TransformQuadric", Commands::TransformQuadric, 6007},
        // World::OnSetControlOrder
        {"PanUp", Commands::PanUp, 5120},
        {"PanDown", Commands::PanDown, 5121},
        {"PanLeft", Commands::PanLeft, 6017},
        {"PanRight", Commands::PanRight, 6018},
        {"ZoomOut", Commands::ZoomOut, 6019},
        {"ZoomIn", Commands::ZoomIn, 6020},
        {"RotateYPlus", Commands::RotateYPlus, 6021},
        {"RotateYMinus", Commands::RotateYMinus, 6022},
        {"CenterView", Commands::CenterView, 6023},
        // World::OnCopyPaste
        {"ClipCopy", Commands::ClipCopy, 7},
        {"ClipPaste", Commands::ClipPaste, 8},
        {"ClipCut", Commands::ClipCut, 9},
        // GLScene::SaveImage and World::OnExportScene
        {"ExportJpeg", Commands::ExportJpeg, 6008},
        {"ExportPng", Commands::ExportPng, 6009},
        {"ExportBmp", Commands::ExportBmp, 6010},
        {"ExportObj", Commands::ExportObj, 6101},
        {"ExportStl", Commands::ExportStl, 6102},
        {"ExportGltf", Commands::ExportGltf, 6103},
        // Window identifiers
        {"WindowId::Nurbs", WindowId::Nurbs, 6001},
        {"WindowId::Bezier", WindowId::Bezier, 6002},
        {"WindowId::Cylinder", WindowId::Cylinder, 6003},
        {"WindowId::Sphere", WindowId::Sphere, 6004},
        {"WindowId::Cone", WindowId::Cone, 6005},
        {"WindowId::Teapot", WindowId::Teapot, 6006},
        {"WindowId::TransformQuadric", WindowId::TransformQuadric, 6007},
        {"WindowId::ExportJpeg", WindowId::ExportJpeg, 6008},
        {"WindowId::ExportPng", WindowId::ExportPng, 6009},
        {"WindowId::ExportBmp", WindowId::ExportBmp, 6010},
        {"WindowId::Text", WindowId::Text, 6011},
        {"WindowId::SplashTimer", WindowId::SplashTimer, 6012},
        {"WindowId::Color", WindowId::Color, 6013},
        {"WindowId::AlphaSlider", WindowId::AlphaSlider, 6014},
        {"WindowId::ObjectSelector", WindowId::ObjectSelector, 6015},
        {"WindowId::ControlLeft", WindowId::ControlLeft, 6017},
        {"WindowId::ControlRight", WindowId::ControlRight, 6018},
        {"WindowId::ControlZoomOut", WindowId::ControlZoomOut, 6019},
        {"WindowId::ControlZoomIn", WindowId::ControlZoomIn, 6020},
        {"WindowId::ControlRotateYPlus", WindowId::ControlRotateYPlus, 6021},
        {"WindowId::ControlRotateYMinus", WindowId::ControlRotateYMinus, 6022},
        {"WindowId::ControlCenter", WindowId::ControlCenter, 6023},
        {"WindowId::ControlUp", WindowId::ControlUp, 5120},
        {"WindowId::ControlDown", WindowId::ControlDown, 5121},
        {"WindowId::Tetrahedron", WindowId::Tetrahedron, 6024},
        {"WindowId::Octahedron", WindowId::Octahedron, 6025},
        {"WindowId::Dodecahedron", WindowId::Dodecahedron, 6026},
        {"WindowId::Icosahedron", WindowId::Icosahedron, 6027},
        {"WindowId::RhombicDodecahedron", WindowId::RhombicDodecahedron, 6028},
        {"WindowId::Torus", WindowId::Torus, 6029},
        {"WindowId::Credits", WindowId::Credits, 5105},
        {"WindowId::ExportObj", WindowId::ExportObj, 6101},
        {"WindowId::ExportStl", WindowId::ExportStl, 6102},
        {"WindowId::ExportGltf", WindowId::ExportGltf, 6103},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every
    // constant that moved. Were PanUp 5122, the report would show 5122 against 5120 with the name
    // PanUp, and the rows after it would still be checked.
    for (const Pin& pin : pins)
        EXPECT_EQ(pin.value, pin.number) << pin.name;
}

// The kind table gives the codes of the commands that make a shape or surface and the
// identifiers of the Surface menu's items: the names stand for the same numbers, and no
// kind's number is another command's or window's.
TEST(CommandCodes, EveryKindsCommandAndItemAreItsNames) {
    // Code and item are both spelled out because no fixed offset joins them: Sphere pairs 4 with
    // 6004, while Torus pairs 18 with 6029.
    struct Named {
        // The key handed to ShapeKinds::ForForm, so it has to be spelled as the kind table spells
        // it. RombicDodecahedron therefore differs from the constants' NewRhombicDodecahedron, and
        // correcting it here alone would break the lookup.
        const char* form;
        int code, item;
    } named[] = {
        {"Nurbs", Commands::NewNurbs, WindowId::Nurbs},
        {"Bezier", Commands::NewBezier, WindowId::Bezier},
        {"Cylinder", Commands::NewCylinder, WindowId::Cylinder},
        {"Sphere", Commands::NewSphere, WindowId::Sphere},
        {"Cone", Commands::NewCone, WindowId::Cone},
        {"Teapot", Commands::NewTeapot, WindowId::Teapot},
        {"Tetrahedron", Commands::NewTetrahedron, WindowId::Tetrahedron},
        {"Octahedron", Commands::NewOctahedron, WindowId::Octahedron},
        {"Dodecahedron", Commands::NewDodecahedron, WindowId::Dodecahedron},
        {"Icosahedron", Commands::NewIcosahedron, WindowId::Icosahedron},
        {"RombicDodecahedron", Commands::NewRhombicDodecahedron, WindowId::RhombicDodecahedron},
        {"Torus", Commands::NewTorus, WindowId::Torus},
    };
    for (const Named& n : named) {
        const ShapeKind* kind = ShapeKinds::ForForm(n.form);
        // The lines below dereference kind, so a null has to stop here. ASSERT leaves the whole
        // test, which means the uniqueness checks further down do not run either.
        ASSERT_NE(kind, nullptr) << n.form;
        EXPECT_EQ(kind->command, n.code) << n.form;
        EXPECT_EQ(kind->menuId, n.item) << n.form;
    }
    // Codes that a kind's command must not take. Several lie in the gap between the shape
    // commands, which run from 1 to 6 and from 13 to 18: ClipCopy, ClipPaste and ClipCut are 7 to
    // 9, Undo and Redo 11 and 12.
    const std::set<int> otherCodes = {Commands::Undo,
                                      Commands::Redo,
                                      Commands::Cut,
                                      Commands::Copy,
                                      Commands::Paste,
                                      Commands::Delete,
                                      Commands::TransformQuadric,
                                      Commands::ClipCopy,
                                      Commands::ClipPaste,
                                      Commands::ClipCut};
    // Identifiers that a kind's menu item must not take: wxWidgets' stock ones together with the
    // program's own. Many of the latter fall between Teapot at 6006 and Tetrahedron at 6024, for
    // example TransformQuadric at 6007 and ObjectSelector at 6015.
    const std::set<int> otherItems = {wxID_OPEN,
                                      wxID_CLOSE,
                                      wxID_NEW,
                                      wxID_SAVE,
                                      wxID_SAVEAS,
                                      wxID_UNDO,
                                      wxID_REDO,
                                      wxID_HELP,
                                      wxID_ABOUT,
                                      wxID_CUT,
                                      wxID_COPY,
                                      wxID_PASTE,
                                      wxID_DELETE,
                                      WindowId::TransformQuadric,
                                      WindowId::ExportJpeg,
                                      WindowId::ExportPng,
                                      WindowId::ExportBmp,
                                      WindowId::ExportObj,
                                      WindowId::ExportStl,
                                      WindowId::Text,
                                      WindowId::Color,
                                      WindowId::AlphaSlider,
                                      WindowId::ObjectSelector,
                                      WindowId::SplashTimer,
                                      WindowId::Credits};
    // Numbers met so far in the walk below. Commands and menu items are kept apart, as only a
    // repeat within the same sort counts as a clash.
    std::set<int> codes, items;
    // Walks the kind table itself and not the list above, so a kind added to the table without a
    // row there is still checked. The reference matters: the address of kind is compared below,
    // and a copy would have a different one.
    for (const ShapeKind& kind : ShapeKinds::All()) {
        // A zero command marks a kind made some other way, which must then have neither item nor
        // menu text. Skipping the rest keeps its zeros out of the two sets and spares it the
        // lookup by command.
        if (kind.command == 0) {  // text: its own command, no Surface menu item
            EXPECT_EQ(kind.menuId, 0) << kind.form;
            EXPECT_EQ(kind.menuText, nullptr) << kind.form;
            continue;
        }
        // The second member of insert's result is false when the number is already in the set. If
        // two kinds both had command 4, the later one in the table would fail here and be named.
        EXPECT_TRUE(codes.insert(kind.command).second) << kind.form;
        EXPECT_TRUE(items.insert(kind.menuId).second) << kind.form;
        // The two sets above hold kinds only, so a kind that took 11 would pass the duplicate
        // check; this one catches it as Undo's number.
        EXPECT_EQ(otherCodes.count(kind.command), 0u) << kind.form;
        EXPECT_EQ(otherItems.count(kind.menuId), 0u) << kind.form;
        // Compares addresses, not contents: the lookup by command has to lead back to this very
        // entry of the table.
        EXPECT_EQ(ShapeKinds::ForCommand(kind.command), &kind) << kind.form;
        EXPECT_NE(kind.menuText, nullptr) << kind.form;
    }
}
