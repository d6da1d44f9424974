// The shared rendering context: created once, for the first canvas that can take it, with
// the fixed OpenGL state of the program; every draw, pick and export goes through it.
#include "main/ZorvGLContext.h"

#include "render/GLScene.h"
#include "render/ParallelFrame.h"

ZorvGLContext::ZorvGLContext(wxGLCanvas* canvas, Use use) : wxGLContext(canvas) {
    SetCurrent(*canvas);
    GLScene::SetFixedState();
    if (use == Use::Picking)
        return;
    // The workers start now, beside the first frames, and connect to the display the toolkit
    // uses ($DISPLAY); until they are ready, when they cannot start, on one processor and for
    // small scenes every frame is drawn on this thread.
    m_FramePool = std::make_unique<ParallelFrame>();
    m_FramePool->Start();
    GLScene::SetFramePool(m_FramePool.get());
}

ZorvGLContext::~ZorvGLContext() {
    if (m_FramePool && GLScene::FramePool() == m_FramePool.get())
        GLScene::SetFramePool(nullptr);
}

void ZorvGLContext::DrawScene(bool picking, World* world) {
    GLScene::DrawScene(picking, world);
}
