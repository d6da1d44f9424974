// Culling for the pick pass: the widened clip volume of the pick matrix and bounding spheres
// of what each object draws while picking. A primitive outside the clip volume cannot add a
// hit, so an object whose spheres lie outside it need not be drawn for the hit records to
// come out the same.
#include "scene/PickVolume.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "objects/Object.h"
#include "scene/ShapeKinds.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

// The 1 x 1 pick region becomes 9 x 9 pixels, and depth gains 1 %: any widening keeps the
// test conservative, and this much absorbs every rounding of the float pipeline.
constexpr double kSideMargin = 9.0;
constexpr double kDepthMargin = 1.01;
// The grab handle spans 2 x 2 from its corner: its centre is (1, 1) away, radius sqrt(2).
constexpr double kHandleRadius = 1.41422;

double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}

}  // namespace

double PickVolume::ShapeRadius(const Box& shape) {
    const ShapeKind* kind = ShapeKinds::Of(shape);
    // A kind the table gives no radius is never culled.
    return kind && kind->radius ? kind->radius(shape) : HUGE_VAL;
}

bool PickVolume::Capture() {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_SELECT)
        return false;
    GLdouble p[16], m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Rows of clip = P * M (column-major storage): row i, column j at [j * 4 + i].
    double c[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += p[k * 4 + i] * m[j * 4 + k];
            c[i][j] = s;
        }
    // -f w <= x, y <= f w and -d w <= z <= d w: each a half-space a x + b y + c z + e >= 0.
    const double factor[3] = {kSideMargin, kSideMargin, kDepthMargin};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            double* plane = m_Planes[axis * 2 + side];
            const double sign = side == 0 ? 1.0 : -1.0;
            for (int j = 0; j < 4; ++j)
                plane[j] = factor[axis] * c[3][j] + sign * c[axis][j];
            m_Norms[axis * 2 + side] =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        }
    return true;
}

bool PickVolume::MayHit(const PickBound& b) const {
    // A little more radius than the geometry needs covers float rounding in the pipeline.
    const double r = b.r * 1.001 + 1e-4;
    for (int i = 0; i < 6; ++i) {
        const double* p = m_Planes[i];
        const double d = p[0] * b.x + p[1] * b.y + p[2] * b.z + p[3];
        // Written so that a non-number compares false and keeps the object.
        if (d < -r * m_Norms[i])
            return false;
    }
    return true;
}

PickBound PickVolume::ShapeBound(const Box& shape) {
    // One sphere about the shown position holds both the shape and its handle (whose far
    // corner is 2 sqrt(2) away).
    const double r = std::max(ShapeRadius(shape), 2.0 * kHandleRadius);
    return {shape.m_tx, shape.m_ty, shape.m_tz, r};
}

PickBound PickVolume::PointBound(const CtrlPoint& point) {
    return {point.m_tx + 0.5 * point.m_w, point.m_ty + 0.5 * point.m_h, point.m_tz,
            0.5 * Hypot(point.m_w, point.m_h)};
}

PickBound PickVolume::HandleBound(const Surface& surface) {
    return {surface.m_tx + 1.0, surface.m_ty + 1.0, surface.m_tz, kHandleRadius};
}
