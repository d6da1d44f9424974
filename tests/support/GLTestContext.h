// Test harness: a real offscreen OpenGL context (GLX pbuffer on the virtual display) with
// the program's fixed OpenGL state, and helpers that draw or pick a World through the
// program's own OpenGL layer and return real pixels and hit records.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Tool.h"

class World;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class GLTestContext {
public:
    // A double-buffered RGBA context with depth buffer of w x h pixels, made current, with
    // GLScene::SetFixedState() applied and the viewport set to the whole surface.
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

// A picture read back from the back buffer: rows top-down, RGB.
class Picture {
public:
    Picture(int w, int h, std::vector<std::uint8_t> rgb) : m_w(w), m_h(h), m_Rgb(std::move(rgb)) {}
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool operator==(const Picture& o) const {
        return m_w == o.m_w && m_h == o.m_h && m_Rgb == o.m_Rgb;
    }
    // Pixel at window position (x, y), origin top left as the canvas's mouse coordinates.
    Rgb At(int x, int y) const;
    // Number of pixels in [x0, x1) x [y0, y1) (clipped) that differ from the background grey.
    int CountNonBackground(int x0, int y0, int x1, int y1) const;
    // Number of pixels in the rectangle for which pred(rgb) holds.
    template <typename Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(m_h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(m_w, x1); ++x)
                if (pred(At(x, y)))
                    ++n;
        return n;
    }
    bool IsBackground(Rgb c) const;
    bool SavePpm(const char* path) const;  // for looking at a failing picture

private:
    int m_w, m_h;
    std::vector<std::uint8_t> m_Rgb;
};

// Every vertex of the first n floats of a GL_3D feedback buffer, in order: f(x, y, z)
// with window coordinates.
void ForEachFeedbackVertex(const float* buffer, int n,
                           const std::function<void(float, float, float)>& f);

// The w x h pixels of the current context's back buffer (after glFinish), rows top-down.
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

// Window pixel (origin top left) where the scene point (x, y, z) appears in a view of the
// current context's size, with the world's pan, zoom and the fixed projection.
struct PixelPos {
    int x, y;
};
PixelPos ProjectToWindow(const World& world, float x, float y, float z);
