// The shared rendering context: created once, for the first canvas that can take it, with
// the fixed OpenGL state of the program; every draw, pick and export goes through it.
#include "main/ZorvGLContext.h"

#include "main/ZorvApp.h"
#include "render/GLScene.h"

ZorvGLContext::ZorvGLContext(wxGLCanvas* canvas) : wxGLContext(canvas) {
    SetCurrent(*canvas);
    GLScene::SetFixedState();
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
