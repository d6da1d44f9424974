// How the objects draw: as the view's wire frames, or for a capture of the scene's geometry
// (the scene export), which draws them under matrices of its own and wants the surfaces
// filled so that OpenGL hands back their polygons. A NURBS surface is sampled by the view's
// matrices even then, so that its tessellation stays the view's.
#pragma once

namespace DrawStyle {

// The matrices a NURBS surface is sampled by in the view: the modelview surfaces are drawn
// with (eye, pan and zoom), the projection and the viewport, as OpenGL holds them.
struct ViewSampling {
    float model[16];
    float projection[16];
    int viewport[4];
};

struct Capture {
    bool filled;            // surfaces filled instead of outlined
    ViewSampling sampling;  // what the view samples NURBS surfaces by
};

// Null while the objects draw for the view; the capture's wishes while one draws them on
// this thread.
const Capture* Current();
// True while a capture wants filled geometry.
inline bool Filled() {
    const Capture* c = Current();
    return c && c->filled;
}

// The capture's style for as long as it lives (on the calling thread only).
class CaptureScope {
public:
    explicit CaptureScope(const Capture& capture);
    ~CaptureScope();
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

private:
    const Capture* m_Previous;
};

}  // namespace DrawStyle
