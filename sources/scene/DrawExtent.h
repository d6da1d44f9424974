// Where a frame draws each object: a conservative box around everything one object puts on
// the screen, and the window rectangle that box can reach. A change to one object is then
// redrawn in the rectangles it leaves and enters, with only the objects that meet them.
#pragma once

class Box;
class CtrlPoint;

// An axis-aligned box in the space World::Render draws objects in (after its pan and zoom).
// Starts empty; a point that is not a finite number makes it unbounded.
struct Extent {
    double lo[3] = {1.0, 1.0, 1.0};
    double hi[3] = {0.0, 0.0, 0.0};
    bool unbounded = false;

    void Add(double x, double y, double z);
    // The cube around a sphere.
    void AddSphere(double x, double y, double z, double r);
    bool IsEmpty() const { return !unbounded && lo[0] > hi[0]; }
};

// Window pixels [x0, x1) x [y0, y1), origin bottom left as OpenGL's window coordinates.
struct WindowRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    bool Meets(const WindowRect& o) const {
        return !IsEmpty() && !o.IsEmpty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void Join(const WindowRect& o);
    long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const WindowRect& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

namespace DrawExtent {

// Everything a frame draws for obj: a shape with its handle (and its selection frame when
// selected); a surface's mesh, control-point markers, rectangle frame and handle, and the
// frame of selPoint when that is one of its points; the axis with its labels. Unbounded for
// a kind it does not know.
Extent Of(const Box& obj, bool selected, const CtrlPoint* selPoint);

// Pixels a line may reach beyond its projected geometry: half the widest line (2 pixels),
// rasterisation rounding, and the float pipeline's error against this double arithmetic.
constexpr int kMarginPixels = 3;

// Maps extents to window rectangles under one view.
class Projector {
public:
    // A view that reaches no pixel (an empty viewport).
    Projector() = default;
    // clip: projection x modelview (column-major, as OpenGL stores them), viewport as
    // glGetIntegerv(GL_VIEWPORT) returns it.
    Projector(const double (&clip)[16], const int (&viewport)[4]);
    // The view World::Render draws in: the current projection and modelview matrices with
    // the scene's pan and zoom applied, and the current viewport.
    static Projector Current(float centerX, float centerY, float zoom);

    // The pixels of the viewport an extent can reach, widened by kMarginPixels; the whole
    // viewport when the box cannot be bounded (reaching behind the eye, not a number).
    WindowRect Rect(const Extent& extent) const;
    WindowRect Viewport() const { return m_Viewport; }
    // Whether o maps every extent as this does (compared as stored).
    bool SameView(const Projector& o) const;

private:
    double m_Clip[16] = {};
    WindowRect m_Viewport;
};

}  // namespace DrawExtent
