// Test harness: a real offscreen OpenGL context (GLX pbuffer on the virtual display) with
// the program's fixed OpenGL state, and helpers that draw or pick a World through the
// program's own OpenGL layer and return real pixels and hit records.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "Picture.h"
#include "base/Tool.h"

class World;

class GLTestContext {
public:
    // A double-buffered RGBA context with depth buffer of w x h pixels, made current, with
    // GLScene::SetFixedState() applied, the platform's pieces installed as the program's
    // context installs them (Platform::InstallForContext) and the viewport set to the whole
    // surface.
    explicit GLTestContext(int w = 1024, int h = 768);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    void MakeCurrent();
    // One context of each size for the whole test run, made current.
    static GLTestContext& Shared(int w, int h);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
    int m_w, m_h;
};

// Every vertex of the first n floats of a GL_3D feedback buffer, in order: f(x, y, z)
// with window coordinates.
void ForEachFeedbackVertex(const float* buffer, int n,
                           const std::function<void(float, float, float)>& f);

// The w x h pixels (after glFinish) of the framebuffer bound for reading: the current
// context's back buffer, or the colour of a bound framebuffer object.
Picture ReadBackBuffer(int w, int h);

// Draws one frame of world exactly as the canvas paints (GLScene::DrawScene(false, ...))
// into the current context's back buffer and returns it.
Picture RenderWorld(World& world);
// The current context's back buffer as it stands, of the viewport's size.
Picture ReadPicture();

// The real selection pass at canvas pixel (x, yTop) (origin top left, as mouse events),
// through GLScene::Pick over that pixel, as the canvas picks at scale 1. The caller owns the record
// (the World operations that take it delete it).
Tool::Idents* PickAt(World& world, int x, int yTop);

// The hit records of a pick as a value, compared whole: the number of hits and every word of
// the buffer. A failed comparison shows the hits and the words of the records.
struct HitRecords {
    int hits = 0;
    std::vector<unsigned int> words;
    bool operator==(const HitRecords& o) const { return hits == o.hits && words == o.words; }
};
HitRecords RecordsOf(const Tool::Idents& idents);
void PrintTo(const HitRecords& records, std::ostream* os);

// Window pixel (origin top left) where the scene point (x, y, z) appears in a view of the
// current context's size, with the world's pan, zoom and the fixed projection.
struct PixelPos {
    int x, y;
};
PixelPos ProjectToWindow(const World& world, float x, float y, float z);
