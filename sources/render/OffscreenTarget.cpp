// The offscreen buffer every frame is drawn into: creation at a size, binding and release.
#include "render/OffscreenTarget.h"

#include <GL/glew.h>

OffscreenTarget::~OffscreenTarget() {
    Release();
}

bool OffscreenTarget::Available() {
    // GLEW's flags and function pointers stay zero until glewInit has run, so this is false before
    // then.
    return (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object) && glGenFramebuffers &&
           glBlitFramebuffer;
}

bool OffscreenTarget::Resize(int w, int h) {
    // The same size keeps the objects and their picture, and leaves the current binding alone.
    if (m_Framebuffer && w == m_Width && h == m_Height)
        return true;
    // Released before the checks, so a refused size leaves an empty target, with Framebuffer() 0,
    // not the old picture.
    Release();
    if (w <= 0 || h <= 0 || !Available())
        return false;
    glGenRenderbuffers(1, &m_Colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &m_Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A newly made buffer is left unbound: callers need Bind() before drawing into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Too large, or formats the implementation refuses.
        Release();
        return false;
    }
    // Recorded only once complete, so after a failure the size stays 0 x 0 and the next call tries
    // again.
    m_Width = w;
    m_Height = h;
    return true;
}

void OffscreenTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

void OffscreenTarget::BindWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenTarget::Release() {
    if (m_Framebuffer)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Colour)
        glDeleteRenderbuffers(1, &m_Colour);
    if (m_Depth)
        glDeleteRenderbuffers(1, &m_Depth);
    Forget();
}

// Makes no OpenGL call, so it needs no context; with the names zero, the destructor's Release()
// then deletes nothing.
void OffscreenTarget::Forget() {
    m_Framebuffer = m_Colour = m_Depth = 0;
    m_Width = m_Height = 0;
}
