// A World on the shared offscreen context, with helpers to add shapes and surfaces and to
// look at where things appear in the picture; used by the drawing and picking tests.
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlPoints.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "SceneTest.h"
#include "RecordingView.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

// Scene-unit rectangle in the z plane of an object.
struct SceneRect {
    float x0, y0, x1, y1;
};

class SceneFixture : public SceneTest<1024, 768> {
protected:
    template <typename T, typename... Args>
    T* Add(Args... args) {
        T* object = new T(args..., m_World->m_NextName++);
        m_World->m_Objects->Append(object);
        return object;
    }
    // A new surface of the given kind with a fresh point list, as the scene makes one.
    template <typename T>
    T* AddSurface() {
        T* surface = Add<T>(64);
        surface->SetCtrlPoints(new ControlPoint);
        return surface;
    }

    Picture Render() { return RenderWorld(*m_World); }
    PixelPos At(float x, float y, float z = 1.0f) { return ProjectToWindow(*m_World, x, y, z); }
    // Pixels matching pred inside (inside = true) or outside the window rectangle of r.
    template <typename Pred>
    int CountIn(const Picture& p, SceneRect r, float z, bool inside, Pred pred) {
        const PixelPos a = At(r.x0, r.y0, z), b = At(r.x1, r.y1, z);
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1;
                if (in == inside && pred(p.At(x, y)))
                    ++n;
            }
        return n;
    }
    // The names hit, in record order, by a 1 x 1 pick at scene point (x, y, z).
    std::vector<unsigned int> PickNames(float x, float y, float z = 1.0f) {
        const PixelPos pos = At(x, y, z);
        return PickPixel(pos.x, pos.y);
    }
    // The names hit by a 1 x 1 pick at window pixel (x, y), origin top left.
    std::vector<unsigned int> PickPixel(int x, int y) {
        std::unique_ptr<Tool::Idents> hits(PickAt(*m_World, x, y));
        std::vector<unsigned int> names;
        for (int i = 0; i < std::min(hits->GetHits(), Tool::Idents::kMaxRecords); ++i)
            names.push_back(hits->GetItem(i));
        return names;
    }
};

// The colour the tests give the object under test: nothing else in a scene is magenta.
inline bool IsMagenta(Rgb c) {
    return c.r > 200 && c.g < 60 && c.b > 200;
}
inline bool IsYellow(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b < 60;
}
inline bool IsHandlePink(Rgb c) {
    return c.r > 200 && c.g > 100 && c.g < 160 && c.b > 100 && c.b < 160;
}
inline bool IsMarkerBlue(Rgb c) {
    return c.r < 60 && c.g < 60 && c.b > 200;
}
