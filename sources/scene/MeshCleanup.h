// What the scene export makes of an object's captured geometry before it writes it: the
// positions that OpenGL's rounding left a few units of the last place apart made one vertex
// (seams of the teapot's patches, points a NURBS surface evaluates twice), and the
// triangles of each connected piece turned one way, outward where the piece is closed.
#pragma once

#include "scene/GeometrySource.h"

namespace MeshCleanup {

// Vertices closer to each other than Tolerance(g) in every coordinate become one (the first
// of them); triangles left with two equal corners and repeated polyline points go.
void Weld(ObjectGeometry& g);

// How far apart two vertices of g may lie and still be one position: 16 units of the last
// place of g's largest coordinate, far below any two points the objects mean apart.
float Tolerance(const ObjectGeometry& g);

// Turns the triangles of every piece (triangles joined by edges that two triangles share)
// one way, each neighbour against its neighbour's direction along their edge. A closed piece
// (each edge shared by exactly two triangles, turned alike) is turned counter-clockwise seen
// from outside: its signed volume is positive. An open piece has no outside: it keeps the
// turn that most of its area was drawn with. True when every piece is closed (false for no
// triangles).
bool Orient(ObjectGeometry& g);

}  // namespace MeshCleanup
