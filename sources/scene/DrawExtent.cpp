// Conservative boxes around what a frame draws for each object, from the same geometry the
// objects draw (the pick pass's shape radii, the control points, the decorations' corners),
// and their window rectangles under the current view.
#include "scene/DrawExtent.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "scene/PickVolume.h"
#include "scene/Axis.h"
#include "shapes/Quadric.h"
#include "surfaces/CtrlPoint.h"
#include "surfaces/Surface.h"

namespace {

// The axis: its invisible 5 x 5 pick square (corners 2.5 sqrt(2) away), unit lines of 2 and
// labels of at most 0.007 x 125 font units beyond their ends (2.9 at most).
constexpr double kAxisReach = 3.6;

double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// What a surface draws: the mesh lies in the convex hull of its grid, which is made of its
// control points; each point's marker spans (w, h) from it and the selected point's frame one
// unit more all round; the rectangle frame and the handle start at the lower-left corner that
// ProcessCtrlPoints finds (sentinel-started, as it computes it) in the z = 0 plane.
Extent SurfaceExtent(const Surface& surface, const CtrlPoint* selPoint) {
    Extent e;
    float maxX = -Surface::kSentinel, maxY = -Surface::kSentinel;
    float minX = Surface::kSentinel, minY = Surface::kSentinel;
    if (const ControlPoint* points = surface.GetCtrlPoints()) {
        for (ControlPoint::compatibility_iterator node = points->GetFirst(); node;
             node = node->GetNext()) {
            const CtrlPoint* p = node->GetData();
            // Opposite corners of each quad are enough for the box.
            e.Add(p->m_tx, p->m_ty, p->m_tz);
            e.Add(p->m_tx + p->m_w, p->m_ty + p->m_h, p->m_tz);
            if (p == selPoint) {
                e.Add(p->m_tx - 1.0, p->m_ty - 1.0, p->m_tz);
                e.Add(p->m_tx + 1.0 + p->m_w, p->m_ty + 1.0 + p->m_h, p->m_tz);
            }
            if (p->m_tx > maxX)
                maxX = p->m_tx;
            if (p->m_ty > maxY)
                maxY = p->m_ty;
            if (p->m_tx < minX)
                minX = p->m_tx;
            if (p->m_ty < minY)
                minY = p->m_ty;
        }
    }
    // The frame's sides are whole units of the rectangle, made positive; the handle 2 x 2.
    const float w = static_cast<float>(std::abs(Tool::Math::TruncToInt(maxX - minX)));
    const float h = static_cast<float>(std::abs(Tool::Math::TruncToInt(maxY - minY)));
    e.Add(minX, minY, 0.0);
    e.Add(static_cast<double>(minX) + std::max(2.0f, w),
          static_cast<double>(minY) + std::max(2.0f, h), 0.0);
    return e;
}

}  // namespace

void Extent::Add(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        unbounded = true;
        return;
    }
    const double p[3] = {x, y, z};
    const bool first = lo[0] > hi[0];
    for (int i = 0; i < 3; ++i) {
        lo[i] = first ? p[i] : std::min(lo[i], p[i]);
        hi[i] = first ? p[i] : std::max(hi[i], p[i]);
    }
}

void Extent::AddSphere(double x, double y, double z, double r) {
    if (!std::isfinite(r)) {
        unbounded = true;
        return;
    }
    Add(x - r, y - r, z - r);
    Add(x + r, y + r, z + r);
}

void WindowRect::Join(const WindowRect& o) {
    if (o.IsEmpty())
        return;
    if (IsEmpty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

namespace DrawExtent {

Extent Of(const Box& obj, bool selected, const CtrlPoint* selPoint) {
    if (const auto* surface = dynamic_cast<const Surface*>(&obj))
        return SurfaceExtent(*surface, selPoint);
    Extent e;
    const double x = obj.m_tx, y = obj.m_ty, z = obj.m_tz;
    if (dynamic_cast<const Quadric*>(&obj)) {
        // The shape turns about its shown position; the handle and the selection frame are
        // drawn unturned in the plane of it: the handle from there to (2, 2), every frame's
        // corners within (w, h) either way.
        e.AddSphere(x, y, z, PickVolume::ShapeRadius(obj));
        e.Add(x, y, z);
        e.Add(x + 2.0, y + 2.0, z);
        if (selected) {
            const double w = std::fabs(obj.m_w), h = std::fabs(obj.m_h);
            e.Add(x - w, y - h, z);
            e.Add(x + w, y + h, z);
        }
    } else if (dynamic_cast<const Axis*>(&obj)) {
        e.AddSphere(x, y, z, selected ? std::max(kAxisReach, Hypot(obj.m_w, obj.m_h)) : kAxisReach);
    } else {
        e.unbounded = true;  // a kind not listed here is never bounded
    }
    return e;
}

Projector::Projector(const double (&clip)[16], const int (&viewport)[4]) {
    std::copy(clip, clip + 16, m_Clip);
    m_Viewport = {viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
}

Projector Projector::Current(float centerX, float centerY, float zoom) {
    GLdouble p[16], m[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // World::Render's glTranslatef(-centerX, -centerY, zoom) after the modelview matrix.
    const double t[3] = {-centerX, -centerY, zoom};
    for (int i = 0; i < 4; ++i)
        m[12 + i] += m[i] * t[0] + m[4 + i] * t[1] + m[8 + i] * t[2];
    double clip[16];
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += p[k * 4 + row] * m[col * 4 + k];
            clip[col * 4 + row] = s;
        }
    const int vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    return Projector(clip, vp);
}

bool Projector::SameView(const Projector& o) const {
    return std::memcmp(m_Clip, o.m_Clip, sizeof m_Clip) == 0 && m_Viewport == o.m_Viewport;
}

WindowRect Projector::Rect(const Extent& extent) const {
    if (extent.IsEmpty())
        return {};
    if (extent.unbounded)
        return m_Viewport;
    // The projection of a box wholly in front of the eye lies within the projections of
    // its corners. Geometry nearer than the near plane (w < 1 for this projection) or past
    // the far plane (w > 100) is clipped away.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    int nearer = 0, farther = 0, behind = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const double v[3] = {(corner & 1) ? extent.hi[0] : extent.lo[0],
                             (corner & 2) ? extent.hi[1] : extent.lo[1],
                             (corner & 4) ? extent.hi[2] : extent.lo[2]};
        double c[4];
        for (int row = 0; row < 4; ++row)
            c[row] = m_Clip[row] * v[0] + m_Clip[4 + row] * v[1] + m_Clip[8 + row] * v[2] +
                     m_Clip[12 + row];
        if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[3]))
            return m_Viewport;
        nearer += c[3] < 0.99;
        farther += c[3] > 101.0;
        if (c[3] < 1e-3) {
            ++behind;
            continue;
        }
        x0 = std::min(x0, c[0] / c[3]);
        x1 = std::max(x1, c[0] / c[3]);
        y0 = std::min(y0, c[1] / c[3]);
        y1 = std::max(y1, c[1] / c[3]);
    }
    if (nearer == 8 || farther == 8)
        return {};
    if (behind > 0)
        return m_Viewport;
    const double vx = m_Viewport.x0, vy = m_Viewport.y0;
    const double vw = m_Viewport.x1 - m_Viewport.x0, vh = m_Viewport.y1 - m_Viewport.y0;
    // Window coordinates, widened, then cut to the viewport (in double: far boxes would
    // overflow an int).
    const auto cut = [](double value, double lo, double hi) {
        return static_cast<int>(std::clamp(value, lo, hi));
    };
    WindowRect r;
    r.x0 =
        cut(std::floor(vx + (x0 + 1.0) * 0.5 * vw) - kMarginPixels, m_Viewport.x0, m_Viewport.x1);
    r.x1 = cut(std::ceil(vx + (x1 + 1.0) * 0.5 * vw) + kMarginPixels + 1, m_Viewport.x0,
               m_Viewport.x1);
    r.y0 =
        cut(std::floor(vy + (y0 + 1.0) * 0.5 * vh) - kMarginPixels, m_Viewport.y0, m_Viewport.y1);
    r.y1 = cut(std::ceil(vy + (y1 + 1.0) * 0.5 * vh) + kMarginPixels + 1, m_Viewport.y0,
               m_Viewport.y1);
    if (r.IsEmpty())
        return {};
    return r;
}

}  // namespace DrawExtent
