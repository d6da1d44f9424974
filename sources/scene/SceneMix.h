// A fixed mix of objects: every kind of the kind table (the shapes, text, and Bezier and NURBS
// surfaces with 8 to 64 control points), spread over the view, built from the program's own
// classes exactly as the scene commands leave them. The benchmarks measure scenes of it, and the
// frame pool's workers draw a few of each kind before their first frame (ParallelFrame).
#pragma once

class World;

namespace SceneMix {

// Appends n objects (numbered from the world's name counter) after what the world holds:
// object i is of the i-th kind of ShapeKinds::All(), counting round. The same n and seed
// always give the same scene.
void Append(World& world, int n, unsigned int seed = 1);
// The same with every object of one kind: the kind-th of ShapeKinds::All() (0 is the sphere).
void AppendOfKind(World& world, int n, int kind, unsigned int seed = 1);

}  // namespace SceneMix
