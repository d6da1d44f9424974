// Process-wide set-up shared by the test executables.
#include "TestSupport.h"

#include <wx/app.h>

namespace TestSupport {

namespace {
wxApp* (*g_Factory)() = nullptr;
}

void SetAppFactory(wxApp* (*factory)()) {
    g_Factory = factory;
}

void InstallApp() {
    wxApp::SetInstance(g_Factory ? g_Factory() : new wxApp);
}

}  // namespace TestSupport
