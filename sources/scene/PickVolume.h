// The volume a pick pass records hits in, and conservative bounds of what each object draws
// in that pass, so that the pass can leave out every object that cannot add a hit record.
#pragma once

class Box;
class CtrlPoint;
class Surface;

// A sphere in the space World::Render draws in (after its pan and zoom).
struct PickBound {
    double x, y, z, r;
};

class PickVolume {
public:
    // Takes the clip volume of the current projection and modelview matrices, widened by a
    // few pixels' worth of margin. Returns false (nothing to cull against) when the context
    // is not in selection mode.
    bool Capture();
    // False only when the sphere lies wholly outside the volume; a non-number never culls.
    bool MayHit(const PickBound& b) const;

    // Radius about the shown position of everything a shape's Draw emits (its kind's, from
    // ShapeKinds); infinite for a kind that gives none.
    static double ShapeRadius(const Box& shape);
    // What a shape draws in the pass: the shape about its shown position and its 2 x 2 handle.
    static PickBound ShapeBound(const Box& shape);
    // A control point's marker.
    static PickBound PointBound(const CtrlPoint& point);
    // A surface's 2 x 2 handle at its lower-left corner (valid after ProcessCtrlPoints).
    static PickBound HandleBound(const Surface& surface);

    // Radius about the origin that encloses each freeglut solid at unit size, measured from
    // the vertices freeglut emits (a small margin added).
    static constexpr double kTeapotRadius = 1.8;         // measured 1.7747
    static constexpr double kDodecahedronRadius = 1.74;  // sqrt(3)
    static constexpr double kUnitSolidRadius = 1.01;     // tetra-, octa-, icosa-, rhombic 1.0
    // Roman stroke font extents in font units: glyphs reach slightly left of 0 and below the
    // base line ("_", "j") and up to the cap height.
    static constexpr double kStrokeLeft = -10.0, kStrokeBottom = -40.0, kStrokeTop = 125.0;

private:
    double m_Planes[6][4] = {};
    double m_Norms[6] = {};
};
