// Random scenes for the tests that compare a fast path with its slow path: every kind of
// object, with the awkward cases bounds must survive.
#pragma once

#include <random>

#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

// A scene of every kind with the awkward cases the bounds must survive: shapes behind the
// eye and beyond the far plane, negative and zero sizes, turned shapes, long texts with
// line breaks, surfaces with no, few and many points, a selected surface without points.
class RandomScene {
public:
    explicit RandomScene(unsigned int seed) : m_Random(seed) {}

    float In(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Random); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }

    void Fill(World& world, int count) {
        for (int i = 0; i < count; ++i)
            world.m_Objects->Append(Make(world, Int(0, 12)));
        world.m_CenterX = In(-6, 6);
        world.m_CenterY = In(-6, 6);
        world.m_Zoom = In(-20, 20);
        if (Int(0, 2) == 0) {
            world.m_SceneAngleX = Int(-359, 359);
            world.m_SceneAngleY = Int(-359, 359);
            world.RotateScene();
        }
        // Something selected most of the time: a shape, a surface, or a control point.
        const int pick = Int(0, static_cast<int>(world.m_Objects->GetCount()) - 1);
        Box* chosen = world.m_Objects->Item(pick)->GetData();
        if (Int(0, 3) > 0)
            world.m_SelObject = chosen;
        if (auto* surface = dynamic_cast<Surface*>(world.m_SelObject)) {
            ControlPoint* points = surface->GetCtrlPoints();
            if (points && !points->IsEmpty() && Int(0, 1) == 0)
                world.m_SelPoint = points->Item(Int(0, points->GetCount() - 1))->GetData();
        }
    }

private:
    float Size() { return Int(0, 9) == 0 ? In(-2, 0) : In(0.1f, 4); }

    void Place(Quadric* q) {
        // Mostly in view; some far out, behind the eye (z > 50) or beyond the far plane.
        const float spread = Int(0, 4) == 0 ? 120.0f : 30.0f;
        q->ChangeCoords(In(-spread, spread), In(-spread, spread), In(-60, 60));
        q->SetAngleX(static_cast<float>(Int(-359, 359)));
        q->SetAngleY(static_cast<float>(Int(-359, 359)));
    }

    Box* Make(World& world, int kind) {
        const unsigned int name = world.m_NextName++;
        Quadric* q = nullptr;
        switch (kind) {
            case 0:
                q = new Sphere(name);
                break;
            case 1:
                q = new Teapot(name);
                break;
            case 2:
                q = new Tetrahedron(name);
                break;
            case 3:
                q = new Octahedron(name);
                break;
            case 4:
                q = new Dodecahedron(name);
                break;
            case 5:
                q = new Icosahedron(name);
                break;
            case 6:
                q = new RombicDodecahedron(name);
                break;
            case 7: {
                auto* c = new Cylinder(name);
                c->ChangeDimensions(Size(), Size() * 2);
                q = c;
                break;
            }
            case 8: {
                auto* c = new Cone(name);
                c->ChangeDimensions(Size(), Size() * 2);
                q = c;
                break;
            }
            case 9: {
                auto* t = new Torus(name);
                t->ChangeDimensions(Size(), Size() * 3);
                q = t;
                break;
            }
            case 10: {
                auto* t = new Text(name);
                static const char* const texts[] = {"Hello", "W_j|{}", "two\nlines\nhere",
                                                    "MMMMMMMMMMMMMMMMMMMM", ""};
                t->SetText(texts[Int(0, 4)]);
                const float s = Size() * 2;
                t->ChangeDimensions(s, s);
                q = t;
                break;
            }
            default: {
                Surface* s = kind == 11 ? static_cast<Surface*>(new BEZIER(64, name))
                                        : static_cast<Surface*>(new NURBS(64, name));
                s->SetCtrlPoints(new ControlPoint);
                const int count = Int(0, 3) == 0 ? Int(0, 3) : Int(8, 64);
                const float x0 = In(-40, 40), y0 = In(-40, 40);
                for (int i = 0; i < count; ++i) {
                    s->GetCtrlPoints()->Append(
                        new CtrlPoint(world.m_NextName++, x0 + 0.7f * (i % 8) + In(0, 0.3f),
                                      y0 + 0.7f * (i / 8), In(-2, 3), 0, 0, 0.5f, 0.5f));
                    s->Increment();
                }
                return s;
            }
        }
        if (auto* one = dynamic_cast<OneDimension*>(q))
            one->ChangeDimensions(Size());
        Place(q);
        return q;
    }

    std::mt19937 m_Random;
};
