// Process-wide set-up shared by the test executables.
#pragma once

class wxApp;

namespace TestSupport {

// Installs the application object used by the test process (a plain wxApp unless a test
// executable sets its own factory before main runs, see SetAppFactory).
void InstallApp();
// Lets a test executable supply its own application object (for instance the program's).
void SetAppFactory(wxApp* (*factory)());

}  // namespace TestSupport
