// Mesa's surfaceless EGL platform: no X server, no Wayland compositor, no device files
// beyond what the driver opens for itself (the software renderer needs none).
#include "thumbnailer/SurfacelessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace {

std::string EglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

bool HasExtension(const char* list, const char* name) {
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

}  // namespace

SurfacelessContext::~SurfacelessContext() {
    if (m_Display == nullptr)
        return;
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != nullptr)
        eglDestroyContext(m_Display, m_Context);
    eglTerminate(m_Display);
    eglReleaseThread();
}

bool SurfacelessContext::Create(std::string& reason) {
    // The platform is a client extension, asked of no display.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless")) {
        reason = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        reason = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        reason = EglFailure("eglGetPlatformDisplayEXT");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        reason = EglFailure("eglInitialize");
        return false;
    }
    m_Display = display;
    // Drawing goes into framebuffer objects only: a context without config and without
    // surface needs neither a pbuffer nor a config of the window system's.
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!HasExtension(extensions, "EGL_KHR_surfaceless_context") ||
        !HasExtension(extensions, "EGL_KHR_no_config_context")) {
        reason = "EGL cannot make a context current without a surface";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        reason = EglFailure("eglBindAPI(EGL_OPENGL_API)");
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        reason = EglFailure("eglCreateContext");
        return false;
    }
    m_Context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        reason = EglFailure("eglMakeCurrent");
        return false;
    }
    return true;
}
