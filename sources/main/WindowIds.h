// The identifiers of the program's own windows, menu items and tools (the file, edit and help
// commands use the toolkit's standard ones). Where an item sends a command code that equals
// its identifier, the number is the command's (scene/Commands.h).
#pragma once

#include "scene/Commands.h"

namespace WindowId {

enum : int {
    // The Surface menu: one item per kind that a command makes. The menu is built from the
    // kind table (scene/ShapeKinds), which gives these numbers; the names are for the callers
    // that choose one kind's item, and the command codes test holds them to the table.
    Nurbs = 6001,
    Bezier = 6002,
    Cylinder = 6003,
    Sphere = 6004,
    Cone = 6005,
    Teapot = 6006,
    Tetrahedron = 6024,
    Octahedron = 6025,
    Dodecahedron = 6026,
    Icosahedron = 6027,
    RhombicDodecahedron = 6028,
    Torus = 6029,
    // The canvas's context menu.
    TransformQuadric = Commands::TransformQuadric,
    // The export menu.
    ExportJpeg = Commands::ExportJpeg,
    ExportPng = Commands::ExportPng,
    ExportBmp = Commands::ExportBmp,
    ExportObj = Commands::ExportObj,
    ExportStl = Commands::ExportStl,
    ExportGltf = Commands::ExportGltf,
    // Text and colour commands, the toolbar's slider and object selector.
    Text = 6011,
    Color = 6013,
    AlphaSlider = 6014,
    ObjectSelector = 6015,
    // The splash window's timer and the about box's credits.
    SplashTimer = 6012,
    Credits = 5105,
    // The controller's buttons.
    ControlZoomOut = Commands::ZoomOut,
    ControlUp = Commands::PanUp,
    ControlZoomIn = Commands::ZoomIn,
    ControlLeft = Commands::PanLeft,
    ControlCenter = Commands::CenterView,
    ControlRight = Commands::PanRight,
    ControlRotateYMinus = Commands::RotateYMinus,
    ControlDown = Commands::PanDown,
    ControlRotateYPlus = Commands::RotateYPlus,
};

}  // namespace WindowId
