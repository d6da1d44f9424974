// What the drawing of one rectangle of a frame (a part of a full frame drawn by threads, or a
// damaged rectangle) runs inside. The plain hook does nothing: every primitive goes to OpenGL.
// A hook that leaves out what cannot reach the rectangle (platform/RectCulling) is installed
// with GLScene::SetRectDrawHook; it must leave the rectangle's pixels as they are.
#pragma once

#include "scene/DrawExtent.h"

class RectDrawHook {
public:
    RectDrawHook() = default;
    virtual ~RectDrawHook() = default;
    RectDrawHook(const RectDrawHook&) = delete;
    RectDrawHook& operator=(const RectDrawHook&) = delete;

    // Around the drawing of r (window pixels of the current viewport), on the thread that
    // draws it, with its context current.
    virtual void Enter(const WindowRect&) {}
    virtual void Leave() {}
    // Whether an object drawn inside costs only what of it reaches the rectangle (so that
    // objects larger than the parts of a cut rectangle are not drawn whole by each part).
    virtual bool Culls() const { return false; }
};
