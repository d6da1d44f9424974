// The offscreen OpenGL context of the tests: a GLX pbuffer on the virtual display, with the
// program's fixed state applied by the same routine the rendering context calls.
#include "GLTestContext.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <stdexcept>

#include "render/GLScene.h"
#include "render/PbufferConfig.h"
#include "scene/World.h"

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
    MakeCurrent();
    GLScene::SetFixedState();
    glViewport(0, 0, w, h);
}

GLTestContext::~GLTestContext() {
    Impl& g = *m_Impl;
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
    GLTestContext*& context = (*contexts)[{w, h}];
    if (!context)
        context = new GLTestContext(w, h);
    context->MakeCurrent();
    return *context;
}

void GLTestContext::MakeCurrent() {
    glXMakeContextCurrent(m_Impl->display, m_Impl->pbuffer, m_Impl->pbuffer, m_Impl->context);
}

Rgb Picture::At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * m_w + x) * 3;
    return {m_Rgb[i], m_Rgb[i + 1], m_Rgb[i + 2]};
}

bool Picture::IsBackground(Rgb c) const {
    auto grey = [](std::uint8_t v) { return v == 127 || v == 128; };
    return grey(c.r) && grey(c.g) && grey(c.b);
}

int Picture::CountNonBackground(int x0, int y0, int x1, int y1) const {
    return Count(x0, y0, x1, y1, [this](Rgb c) { return !IsBackground(c); });
}

bool Picture::SavePpm(const char* path) const {
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", m_w, m_h);
    std::fwrite(m_Rgb.data(), 1, m_Rgb.size(), f);
    std::fclose(f);
    return true;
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
    glFinish();
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::copy_n(bottomUp.begin() + (h - 1 - y) * row, row, topDown.begin() + y * row);
    return Picture(w, h, std::move(topDown));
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

PixelPos ProjectToWindow(const World& world, float x, float y, float z) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(-world.m_CenterX, -world.m_CenterY, world.m_Zoom);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(wx), static_cast<int>(viewport[3] - wy)};
}
