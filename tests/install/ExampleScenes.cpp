// Three small scenes: the wire solids around the teapot with a title, the quadric shapes with
// an opacity, and a Bezier and a NURBS surface over a grid of control points.
#include "ExampleScenes.h"

#include <cmath>

#include <wx/colour.h>

#include "scene/World.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/CtrlPoint.h"

namespace {

// Applies what the shapes here have in common, then appends the shape to the world's object list,
// so the order of calls is the order of the list. The typed pointer comes back for further
// setters. An alpha left out means 100.
template <typename Shape>
Shape* Add(World& world, Shape* shape, float x, float y, float z, const wxColour& colour,
           int alpha = 100) {
    shape->ChangeCoords(x, y, z);
    shape->SetColor(colour);
    shape->SetAlpha(alpha);
    world.m_Objects->Append(shape);
    return shape;
}

// Serves shapes whose size is a single number. The one angle tilts the shape about two axes, the Y
// turn being twice the X turn: 20 gives 20 about X and 40 about Y.
template <typename Shape>
Shape* Solid(World& world, float size, float x, float y, const wxColour& colour, int angle) {
    auto* shape = new Shape(world.m_NextName++);
    shape->ChangeDimensions(size);
    shape->SetAngleX(static_cast<float>(angle));
    shape->SetAngleY(static_cast<float>(2 * angle));
    return Add(world, shape, x, y, 0.0f, colour);
}

// The install test compares the saved scene byte for byte with the shipped file, so a change to
// these values that alters the document needs the shipped example saved again.
void WireSolids(World& world) {
    Solid<Teapot>(world, 5.0f, 0.0f, -2.0f, wxColour(255, 255, 255), 20);
    Solid<Tetrahedron>(world, 4.0f, -16.0f, 8.0f, wxColour(255, 80, 80), 30);
    Solid<Octahedron>(world, 4.0f, 16.0f, 8.0f, wxColour(80, 255, 80), 30);
    Solid<Dodecahedron>(world, 2.5f, -16.0f, -12.0f, wxColour(80, 160, 255), 15);
    Solid<Icosahedron>(world, 4.0f, 16.0f, -12.0f, wxColour(255, 220, 60), 15);
    Solid<RombicDodecahedron>(world, 3.0f, 0.0f, -17.0f, wxColour(255, 120, 255), 25);
    auto* title = new Text(world.m_NextName++);
    title->SetText("ZORVShape");
    title->ChangeDimensions(2.0f, 2.0f);
    Add(world, title, -14.0f, 16.0f, 0.0f, wxColour(255, 255, 0));
}

void Quadrics(World& world) {
    auto* sphere = new Sphere(world.m_NextName++);
    sphere->ChangeDimensions(6.0f);
    Add(world, sphere, -12.0f, 10.0f, 0.0f, wxColour(255, 90, 60));
    auto* cylinder = new Cylinder(world.m_NextName++);
    cylinder->ChangeDimensions(4.0f, 10.0f);
    cylinder->SetAngleX(-60.0f);
    // Opacity 60 here and 80 for the torus; the sphere and the cone keep the default 100.
    Add(world, cylinder, 12.0f, 10.0f, 0.0f, wxColour(60, 200, 255), 60);
    auto* cone = new Cone(world.m_NextName++);
    cone->ChangeDimensions(5.0f, 10.0f);
    cone->SetAngleX(-80.0f);
    Add(world, cone, -12.0f, -12.0f, 0.0f, wxColour(120, 255, 120));
    auto* torus = new Torus(world.m_NextName++);
    torus->ChangeDimensions(1.5f, 5.0f);
    torus->SetAngleX(40.0f);
    Add(world, torus, 12.0f, -12.0f, 0.0f, wxColour(255, 230, 80), 80);
}

// Rows of eight control points over the square from (x0, y0), raised in a wave.
template <typename Kind>
Kind* Sheet(World& world, Kind* surface, float x0, float y0, int rows, const wxColour& colour) {
    // The list must be in place before the loop appends to it through GetCtrlPoints.
    surface->SetCtrlPoints(new ControlPoint);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < Surface::kGridSide; ++column) {
            const float x = x0 + 2.0f * static_cast<float>(column);
            const float y = y0 + 2.5f * static_cast<float>(row);
            // Height depends on column + row, so points on one diagonal are level and z stays
            // within -4 to 4; column 2 of row 0 gives 4 * sin(1.6), about 4.0.
            const float z = 4.0f * std::sin(0.8f * static_cast<float>(column + row));
            surface->GetCtrlPoints()->Append(
                new CtrlPoint(world.m_NextName++, x, y, z, 0.0f, 0.0f, 0.5f, 0.5f));
            surface->Increment();
        }
    // Runs after the loop, when the whole grid is in the list.
    surface->ProcessCtrlPoints();
    surface->SetColor(colour);
    world.m_Objects->Append(surface);
    return surface;
}

void Surfaces(World& world) {
    // The surface takes its number before Sheet numbers the points: if it gets n, its 4 rows of 8
    // get n+1 to n+32 and the NURBS surface n+33.
    Sheet(world, new BEZIER(64, world.m_NextName++), -24.0f, 4.0f, 4, wxColour(255, 160, 60));
    auto* nurbs =
        Sheet(world, new NURBS(64, world.m_NextName++), 4.0f, -20.0f, 5, wxColour(90, 220, 255));
    // As the first frame leaves a NURBS surface: drawn from all of its whole rows.
    const int count = static_cast<int>(nurbs->GetCtrlPoints()->GetCount());
    // Five rows of eight make both counts 40.
    nurbs->m_UpToRender = static_cast<unsigned int>(count);
    nurbs->m_OldCount = count;
    nurbs->GenerateKnots();
}

}  // namespace

const std::vector<ExampleScene>& ExampleScenes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; no scene is built until a caller runs its build function.
    static const std::vector<ExampleScene> scenes = {
        {"wire-solids", WireSolids},
        {"quadrics", Quadrics},
        {"surfaces", Surfaces},
    };
    return scenes;
}
