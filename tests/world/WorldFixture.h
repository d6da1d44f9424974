// A World driven as the canvas drives it, on one shared offscreen context, with real pick
// records at the pixels where objects appear.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "SceneTest.h"
#include "GLTestContext.h"
#include "RecordingView.h"
#include "scene/Axis.h"
#include "scene/Commands.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

class WorldFixture : public SceneTest<1024, 768> {
protected:
    int Count() const { return static_cast<int>(m_World->m_Objects->GetCount()); }
    Box* Nth(int i) const { return m_World->m_Objects->Item(i)->GetData(); }
    template <typename T>
    T* Selected() const {
        return dynamic_cast<T*>(m_World->m_SelObject);
    }

    // Where a scene point appears in the window (origin top left).
    PixelPos At(float x, float y, float z = 1.0f) { return ProjectToWindow(W(), x, y, z); }
    // A real pick record at the pixel of a scene point, or at a window pixel.
    Tool::Idents* PickScene(float x, float y, float z = 1.0f) {
        const PixelPos p = At(x, y, z);
        return PickAt(W(), p.x, p.y);
    }
    Tool::Idents* PickPixel(int x, int y) { return PickAt(W(), x, y); }

    // A left click as the canvas sends it: pick, press, release at the same pixel.
    void ClickScene(float x, float y, float z = 1.0f) {
        const PixelPos p = At(x, y, z);
        W().OnMouseLDown(PickAt(W(), p.x, p.y));
        W().OnMouseLUp(p.x, p.y);
    }
    // A right click at a window pixel, with its real pick record.
    void RightClick(int x, int y) { W().OnMouseRDown(x, y, PickAt(W(), x, y), kW, kH); }

    // A new Bezier surface (command 2) with points added by right clicks at the pixels of
    // the given scene points (no pick needed: the clicks hit nothing that matters).
    BEZIER* BezierWith(std::initializer_list<std::pair<float, float>> points) {
        W().OnMenu(Commands::NewBezier);
        BEZIER* surface = Selected<BEZIER>();
        for (const auto& pt : points) {
            const PixelPos p = ScenePixel(pt.first, pt.second);
            W().OnMouseRDown(p.x, p.y, new Tool::Idents(0), kW, kH);
        }
        return surface;
    }
    // The window pixel that GetOGLPos maps to the scene point (no pan): the inverse of the
    // pixel mapping, so that points land exactly where asked when that is representable.
    static PixelPos ScenePixel(float x, float y) {
        return {static_cast<int>(x / 28.0f * (kW / 2) + kW / 2),
                static_cast<int>(kH - (y / 28.0f * (kH / 2) + kH / 2))};
    }
};
