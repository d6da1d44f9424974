// The shared rendering context: created once, for the first canvas that can take it, with
// the fixed OpenGL state of the program; every draw, pick and export goes through it.
#include "main/ZorvGLContext.h"

#include "platform/Platform.h"
#include "render/FrameDrawer.h"
#include "render/GLScene.h"

ZorvGLContext::ZorvGLContext(wxGLCanvas* canvas, Use use) : wxGLContext(canvas) {
    SetCurrent(*canvas);
    GLScene::SetFixedState();
    Platform::InstallForContext();
    if (use == Use::Picking)
        return;
    // The platform's drawer shares the full frames of large scenes among threads; without
    // one (the driver is not the one it was written for, one processor) every frame is
    // drawn on this thread.
    m_FramePool = Platform::NewFrameDrawer();
    GLScene::SetFramePool(m_FramePool.get());
}

ZorvGLContext::~ZorvGLContext() {
    if (m_FramePool && GLScene::FramePool() == m_FramePool.get())
        GLScene::SetFramePool(nullptr);
}

void ZorvGLContext::DrawScene(bool picking, World* world) {
    GLScene::DrawScene(picking, world);
}
