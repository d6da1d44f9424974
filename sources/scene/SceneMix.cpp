// A deterministic mix of every object kind across the view, built through the program's
// constructors and setters so that documents and frames are real.
#include "scene/SceneMix.h"

#include <cstddef>

#include <wx/colour.h>
#include <wx/string.h>

#include "scene/ShapeKinds.h"
#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace SceneMix {

namespace {

// A small linear congruential generator: the scenes must not depend on the library's rand.
class Random {
public:
    explicit Random(unsigned int seed) : m_State(seed * 2654435761u + 1u) {}
    // The multiply and add wrap modulo 2^32, which unsigned arithmetic defines. The low bits of
    // such a generator repeat after short cycles, so the lowest eight are dropped before callers
    // take a remainder or mask.
    unsigned int Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State >> 8;
    }
    // Uniform in [lo, hi).
    float In(float lo, float hi) { return lo + (hi - lo) * (Next() & 0xFFFF) / 65536.0f; }
    // Both ends are included, so Int(40, 100) takes a remainder by 61; hi must not be below lo.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % (hi - lo + 1)); }

private:
    // Every draw advances this one state, so adding, dropping or reordering a draw changes
    // everything generated after it.
    unsigned int m_State;
};

void Paint(Object& obj, Random& r) {
    obj.SetColor(wxColour(static_cast<unsigned char>(r.Int(0, 255)),
                          static_cast<unsigned char>(r.Int(0, 255)),
                          static_cast<unsigned char>(r.Int(0, 255))));
    obj.SetAlpha(r.Int(40, 100));
}

void Place(Quadric& shape, Random& r) {
    shape.ChangeCoords(r.In(-26.0f, 26.0f), r.In(-26.0f, 26.0f), r.In(-4.0f, 4.0f));
    shape.SetAngleX(static_cast<float>(r.Int(-90, 90)));
    shape.SetAngleY(static_cast<float>(r.Int(-90, 90)));
    shape.SetMouse(r.Int(0, 1023), r.Int(0, 767));
    Paint(shape, r);
}

void MakeSurface(Surface* surface, World& world, Random& r) {
    // The list must be there before the loop, which appends through GetCtrlPoints().
    surface->SetCtrlPoints(new ControlPoint);
    const int count = r.Int(8, 64);
    const float x0 = r.In(-26.0f, 22.0f), y0 = r.In(-26.0f, 22.0f);
    for (int i = 0; i < count; ++i) {
        const int column = i % Surface::kGridSide, row = i / Surface::kGridSide;
        // The jitter stays below 0.2 against a pitch of 0.5, so neighbouring columns keep their
        // order: column 2 lands between x0 + 1.0 and x0 + 1.2.
        const float x = x0 + 0.5f * static_cast<float>(column) + r.In(0, 0.2f);
        const float y = y0 + 0.5f * static_cast<float>(row) + r.In(0, 0.2f);
        // Points share the objects' name counter: a surface named 12 with 8 points uses 13 to 20,
        // and the next object is 21.
        surface->GetCtrlPoints()->Append(
            new CtrlPoint(world.m_NextName++, x, y, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f));
        surface->Increment();
    }
    surface->ProcessCtrlPoints();
    Paint(*surface, r);
}

Box* Make(const ShapeKind& kind, World& world, Random& r) {
    Box* obj = kind.make(world.m_NextName++);
    // Drawn for surfaces too, although only the shapes use it.
    const float size = r.In(0.3f, 1.5f);
    if (Surface* surface = dynamic_cast<Surface*>(obj)) {
        MakeSurface(surface, world, r);
        if (NURBS* nurbs = dynamic_cast<NURBS*>(obj)) {
            // As the first frame leaves a surface drawn from whole rows of eight.
            const int rows = static_cast<int>(nurbs->GetCtrlPoints()->GetCount()) / 8;
            // The division drops an incomplete last row: 29 points give 3 rows and 24 here.
            // MakeSurface adds at least 8 points, so there is at least one row.
            nurbs->m_UpToRender = static_cast<unsigned int>(8 * rows);
            nurbs->m_OldCount = 8 * rows;
            nurbs->GenerateKnots();
        }
        return obj;
    }
    if (Text* text = dynamic_cast<Text*>(obj))
        text->SetText(wxString::Format("Zorv <%u> & co", text->GetName()));
    if (TwoDimension* two = dynamic_cast<TwoDimension*>(obj))
        two->ChangeDimensions(kind.mix[0] * size, kind.mix[1] * size);
    else if (OneDimension* one = dynamic_cast<OneDimension*>(obj))
        one->ChangeDimensions(kind.mix[0] * size);
    if (Quadric* shape = dynamic_cast<Quadric*>(obj))
        Place(*shape, r);
    return obj;
}

}  // namespace

// Objects go straight into the list, which World::Destroy later deletes; unlike
// World::AppendObject, this tells neither the index nor the list edits.
void Append(World& world, int n, unsigned int seed) {
    Random r(seed);
    const ShapeKinds::Table& kinds = ShapeKinds::All();
    for (int i = 0; i < n; ++i)
        world.m_Objects->Append(Make(kinds[static_cast<std::size_t>(i) % kinds.size()], world, r));
}

// kind indexes the table unchecked, so it must lie from 0 to size() - 1.
void AppendOfKind(World& world, int n, int kind, unsigned int seed) {
    Random r(seed);
    const ShapeKind& of = ShapeKinds::All()[static_cast<std::size_t>(kind)];
    for (int i = 0; i < n; ++i)
        world.m_Objects->Append(Make(of, world, r));
}

}  // namespace SceneMix
