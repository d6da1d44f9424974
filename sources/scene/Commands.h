// The World's command contract: the codes that the main frame's menus and toolbar, the
// canvas's context menu and the controller send to World::OnMenu and
// World::OnSetControlOrder, the clipboard codes of World::OnCopyPaste, and the export
// commands that name a file format. The codes are plain ints at those entry points; these
// names say what each one does.
#pragma once

#include <wx/defs.h>

namespace Commands {

// World::OnMenu. The program's own numbers; cut, copy, paste and delete are the toolkit's
// standard identifiers, the transform item is the context menu's own. Any other code
// (7 to 10 among them) does nothing. The codes that make a shape or surface are the kind
// table's (scene/ShapeKinds), which OnMenu looks them up in; their names here are for the
// callers that send one kind's code, and the command codes test holds them to the table.
enum Menu : int {
    NewNurbs = 1,
    NewBezier = 2,
    NewCylinder = 3,
    NewSphere = 4,
    NewCone = 5,
    NewTeapot = 6,
    Undo = 11,
    Redo = 12,
    NewTetrahedron = 13,
    NewOctahedron = 14,
    NewDodecahedron = 15,
    NewIcosahedron = 16,
    NewRhombicDodecahedron = 17,
    NewTorus = 18,
    Cut = wxID_CUT,
    Copy = wxID_COPY,
    Paste = wxID_PASTE,
    Delete = wxID_DELETE,
    TransformQuadric = 6007,
};

// World::OnSetControlOrder: the controller's buttons (each button's identifier is its code).
enum ControlOrder : int {
    PanUp = wxID_UP,
    PanDown = wxID_DOWN,
    PanLeft = 6017,
    PanRight = 6018,
    ZoomOut = 6019,
    ZoomIn = 6020,
    RotateYPlus = 6021,
    RotateYMinus = 6022,
    CenterView = 6023,
};

// World::OnCopyPaste.
enum Clipboard : int {
    ClipCopy = 7,
    ClipPaste = 8,
    ClipCut = 9,
};

// The export commands, each naming the format it writes: the canvas's picture
// (GLScene::SaveImage) and the scene's geometry (World::OnExportScene).
enum Export : int {
    ExportJpeg = 6008,
    ExportPng = 6009,
    ExportBmp = 6010,
    ExportObj = 6101,
    ExportStl = 6102,
    ExportGltf = 6103,
};

}  // namespace Commands
