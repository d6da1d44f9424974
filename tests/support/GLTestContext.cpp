// The offscreen OpenGL context of the tests: a GLX pbuffer on the virtual display, with the
// program's fixed state applied by the same routine the rendering context calls.
#include "GLTestContext.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <cstdint>
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/PbufferConfig.h"
#include "platform/Platform.h"
#include "render/GLScene.h"
#include "scene/World.h"

// Sets up an offscreen OpenGL context for the tests and draws, reads, picks and projects in it.
// The constructor opens the display first, because the other handles are created on it. The
// helpers that touch OpenGL take no context argument: they use the current one, and its viewport
// where they need a size, so a test obtains a context before calling them.
struct GLTestContext::Impl {
    Display* display = nullptr;
    GLXPbuffer pbuffer = 0;
    GLXContext context = nullptr;
};

GLTestContext::GLTestContext(int w, int h) : m_Impl(new Impl), m_w(w), m_h(h) {
    Impl& g = *m_Impl;
    g.display = XOpenDisplay(nullptr);
    if (!g.display)
        throw std::runtime_error("no X display: run the tests under xvfb-run");
    const GLXFBConfig config = PbufferConfig::Choose(g.display);
    if (!config)
        throw std::runtime_error("no double-buffered pbuffer config");
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, w, GLX_PBUFFER_HEIGHT, h, None};
    g.pbuffer = glXCreatePbuffer(g.display, config, pbufferAttributes);
    g.context = glXCreateNewContext(g.display, config, GLX_RGBA_TYPE, nullptr, True);
    if (!g.pbuffer || !g.context)
        throw std::runtime_error("cannot create the GLX pbuffer");
    // OpenGL calls act on the current context, so this must precede the fixed state and the
    // viewport.
    MakeCurrent();
    GLScene::SetFixedState();
    // What the program's context installs, so that the tests draw and pick as it does.
    Platform::InstallForContext();
    glViewport(0, 0, w, h);
}

GLTestContext::~GLTestContext() {
    Impl& g = *m_Impl;
    // GLX puts off destroying a context that is still current, so it is released first. The
    // display closes last, as the other handles belong to it.
    glXMakeContextCurrent(g.display, None, None, nullptr);
    if (g.context)
        glXDestroyContext(g.display, g.context);
    if (g.pbuffer)
        glXDestroyPbuffer(g.display, g.pbuffer);
    XCloseDisplay(g.display);
}

GLTestContext& GLTestContext::Shared(int w, int h) {
    // Never destroyed: tearing a context down while the process exits races Mesa's own
    // clean-up; reachable to the end, so no leak either.
    static auto* contexts = new std::map<std::pair<int, int>, GLTestContext*>;
    // A new size gets a null entry, filled through this reference. If construction throws, the
    // entry stays null and the next call tries again.
    GLTestContext*& context = (*contexts)[{w, h}];
    if (!context)
        context = new GLTestContext(w, h);
    context->MakeCurrent();
    return *context;
}

void GLTestContext::MakeCurrent() {
    glXMakeContextCurrent(m_Impl->display, m_Impl->pbuffer, m_Impl->pbuffer, m_Impl->context);
}

namespace {

void Viewport(int& w, int& h) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    w = viewport[2];
    h = viewport[3];
}

}  // namespace

void ForEachFeedbackVertex(const float* buffer, int n,
                           const std::function<void(float, float, float)>& f) {
    for (int i = 0; i < n;) {
        // Tokens and counts are stored as floats among the coordinates. A triangle takes 1 + 1 + 3
        // * 3 = 11 floats: token, vertex count, coordinates. An unknown token ends the walk, since
        // its length is not known.
        const int token = static_cast<int>(buffer[i++]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN)
            count = static_cast<int>(buffer[i++]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            count = 2;
        else if (token == GL_POINT_TOKEN)
            count = 1;
        else if (token == GL_PASS_THROUGH_TOKEN)
            ++i;
        else
            return;  // not a token of GL_3D feedback
        for (int k = 0; k < count; ++k, i += 3)
            f(buffer[i], buffer[i + 1], buffer[i + 2]);
    }
}

Picture ReadBackBuffer(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint bound = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    // A framebuffer object has no back buffer, and the default framebuffer (binding 0) has no
    // colour attachment.
    glReadBuffer(bound ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return Picture::FromBottomUpRgba(rgba.data(), w, h);
}

Picture ReadPicture() {
    int w, h;
    Viewport(w, h);
    return ReadBackBuffer(w, h);
}

Picture RenderWorld(World& world) {
    GLScene::DrawScene(false, &world);
    return ReadPicture();
}

Tool::Idents* PickAt(World& world, int x, int yTop) {
    int w, h;
    Viewport(w, h);
    const wxRealPoint at = GLScene::WindowPoint(x, yTop, h, 1.0);
    return GLScene::Pick(&world, at.x, at.y, GLScene::PixelSide(1.0));
}

HitRecords RecordsOf(const Tool::Idents& idents) {
    HitRecords records{idents.GetHits(), std::vector<unsigned int>(idents.GetWordCount())};
    for (size_t i = 0; i < records.words.size(); ++i)
        records.words[i] = idents.GetWord(i);
    return records;
}

void PrintTo(const HitRecords& records, std::ostream* os) {
    *os << "hits " << records.hits << ":";
    // Counts four words for each hit, so 2 hits show at most 8 words. A negative hit count is
    // raised to 0 first, as it would turn into a huge size_t.
    const size_t shown = 4 * static_cast<size_t>(std::max(records.hits, 0));
    for (size_t i = 0; i < records.words.size() && i < shown; ++i)
        *os << " " << records.words[i];
}

PixelPos ProjectToWindow(const World& world, float x, float y, float z) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The view's pan and zoom go on top of the standing modelview matrix; the push and pop leave
    // that matrix as it was.
    glTranslatef(-world.m_CenterX, -world.m_CenterY, world.m_Zoom);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    // gluProject measures y from the bottom, so it is flipped: with a height of 768, wy = 700.5
    // gives 67.5, cut to 67.
    return {static_cast<int>(wx), static_cast<int>(viewport[3] - wy)};
}
