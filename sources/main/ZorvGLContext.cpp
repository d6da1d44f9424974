// The shared rendering context: created once, for the first canvas that can take it, with
// the fixed OpenGL state of the program; every draw, pick and export goes through it.
#include "main/ZorvGLContext.h"

#include "main/ZorvApp.h"
#include "render/GLScene.h"
#include "render/ParallelFrame.h"

ZorvGLContext::ZorvGLContext(wxGLCanvas* canvas) : wxGLContext(canvas) {
    SetCurrent(*canvas);
    GLScene::SetFixedState();
    // The workers start with the first frame of a large scene and connect to the display the
    // toolkit uses ($DISPLAY); when they cannot, or on one processor, every frame is drawn on
    // this thread.
    m_FramePool = std::make_unique<ParallelFrame>();
    GLScene::SetFramePool(m_FramePool.get());
}

ZorvGLContext::~ZorvGLContext() {
    if (GLScene::FramePool() == m_FramePool.get())
        GLScene::SetFramePool(nullptr);
}

void ZorvGLContext::DrawScene(bool picking, World* world) {
    GLScene::DrawScene(picking, world);
}

namespace {

bool HasNativeWindow(const wxGLCanvas* canvas) {
    // wxGLContext::SetCurrent asserts on a canvas whose X window does not exist yet.
    return canvas != nullptr && canvas->GetXWindow() != 0;
}

ZorvGLContext* g_HostedContext = nullptr;
ZorvGLContext* g_PickContext = nullptr;

}  // namespace

ZorvGLContext* AcquireContext(ZorvGLContext*& slot, wxGLCanvas* canvas) {
    if (!HasNativeWindow(canvas))
        return nullptr;
    if (slot == nullptr) {
        slot = new ZorvGLContext(canvas);
        return slot;
    }
    slot->SetCurrent(*canvas);
    return slot;
}

ZorvGLContext* GetSharedContext(wxGLCanvas* canvas) {
    if (auto* app = dynamic_cast<ZorvApp*>(wxTheApp))
        return app->GetContext(canvas);
    return AcquireContext(g_HostedContext, canvas);
}

void ReleaseHostedContext() {
    delete g_HostedContext;
    g_HostedContext = nullptr;
}

ZorvGLContext* GetPickContext(wxGLCanvas* canvas) {
    return AcquireContext(g_PickContext, canvas);
}

void ReleasePickContext() {
    delete g_PickContext;
    g_PickContext = nullptr;
}
