// An OpenGL context without a window system: Mesa's EGL on the surfaceless platform, a
// desktop OpenGL compatibility context (the program's fixed-function drawing) made current
// with no surface at all. Everything is drawn into framebuffer objects, as the editor's own
// kept picture and picture export are.
#pragma once

#include <string>

class SurfacelessContext {
public:
    SurfacelessContext() = default;
    // Releases the context and the display.
    ~SurfacelessContext();
    SurfacelessContext(const SurfacelessContext&) = delete;
    SurfacelessContext& operator=(const SurfacelessContext&) = delete;

    // Makes the context and makes it current on the calling thread; false with reason set
    // when EGL, its surfaceless platform or a desktop OpenGL context is not to be had.
    bool Create(std::string& reason);

private:
    void* m_Display = nullptr;  // EGLDisplay
    void* m_Context = nullptr;  // EGLContext
};
