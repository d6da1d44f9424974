// A fixed mix of objects: every shape class, text, and Bezier and NURBS surfaces with 8 to 64
// control points, spread over the view, built from the program's own classes exactly as the
// scene commands leave them. The benchmarks measure scenes of it, and the frame pool's
// workers draw a few of each kind before their first frame (ParallelFrame).
#pragma once

class World;

namespace SceneMix {

// Number of object kinds in the mix; object i is of kind i % kKinds.
constexpr int kKinds = 13;

// Appends n objects (numbered from the world's name counter) after what the world holds.
// The same n and seed always give the same scene.
void Append(World& world, int n, unsigned int seed = 1);
// The same with every object of one kind (0 to kKinds - 1; 0 is the sphere).
void AppendOfKind(World& world, int n, int kind, unsigned int seed = 1);

}  // namespace SceneMix
