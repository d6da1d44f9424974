// Start-up of the program (image handlers, internet file system, embedded resources, splash,
// first main window) and the lifetime of the shared rendering context.
#include "main/ZorvApp.h"

#include <wx/fs_inet.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "main/Resources.h"
#include "main/ZorvFrame.h"
#include "main/ZorvGLContext.h"
#include "main/ZorvLogo.h"

bool ZorvApp::OnInit() {
    if (!wxApp::OnInit())
        return false;
    // The toolkit's own boxes (its error log) name the program in their captions; left to
    // itself it would spell it from the executable's name ("Zorvshape").
    SetAppDisplayName("ZORVShape");
    wxFileSystem::AddHandler(new wxInternetFSHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxGIFHandler);

    wxXmlResource::Get()->InitAllHandlers();
    InitXmlResource();
    {
        ZorvLogo logo;
        logo.ShowModal();
    }

    new ZorvFrame(nullptr);
    return true;
}

int ZorvApp::OnExit() {
    delete m_PickContext;
    m_PickContext = nullptr;
    delete m_GLContext;
    m_GLContext = nullptr;
    return wxApp::OnExit();
}

namespace {

// Creates the context in slot on the first call, then makes it current for canvas.
ZorvGLContext* Acquire(ZorvGLContext*& slot, wxGLCanvas* canvas, ZorvGLContext::Use use) {
    // wxGLContext::SetCurrent asserts on a canvas whose X window does not exist yet.
    if (canvas == nullptr || canvas->GetXWindow() == 0)
        return nullptr;
    if (slot == nullptr) {
        slot = new ZorvGLContext(canvas, use);
        return slot;
    }
    slot->SetCurrent(*canvas);
    return slot;
}

ZorvApp* TheZorvApp() {
    return dynamic_cast<ZorvApp*>(wxTheApp);
}

}  // namespace

ZorvGLContext* ZorvApp::GetContext(wxGLCanvas* canvas) {
    return Acquire(m_GLContext, canvas, ZorvGLContext::Use::Drawing);
}

ZorvGLContext* ZorvApp::GetPickContext(wxGLCanvas* canvas) {
    return Acquire(m_PickContext, canvas, ZorvGLContext::Use::Picking);
}

ZorvGLContext* GetSharedContext(wxGLCanvas* canvas) {
    ZorvApp* app = TheZorvApp();
    return app != nullptr ? app->GetContext(canvas) : nullptr;
}

ZorvGLContext* GetPickContext(wxGLCanvas* canvas) {
    ZorvApp* app = TheZorvApp();
    return app != nullptr ? app->GetPickContext(canvas) : nullptr;
}
