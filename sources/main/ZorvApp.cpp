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
    ReleasePickContext();
    delete m_GLContext;
    m_GLContext = nullptr;
    return wxApp::OnExit();
}

ZorvGLContext* ZorvApp::GetContext(wxGLCanvas* canvas) {
    return AcquireContext(m_GLContext, canvas);
}
