// The table of object kinds, one entry a kind. The type test, making and copying come from
// the class itself; the numbers, texts and radii are the kind's own.
#include "scene/ShapeKinds.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "scene/PickVolume.h"
#include "shapes/Quadric.h"
#include "surfaces/BezierNurbs.h"
#include "surfaces/ControlPoint.h"

namespace {

const char* const kDimensions = "Change dimensions or move";
const char* const kDimension = "Change dimension or move";
const char* const kPoints = "Add control points";

template <typename T>
bool Is(const Box& obj) {
    return dynamic_cast<const T*>(&obj) != nullptr;
}

template <typename T>
Box* Make(unsigned int name) {
    if constexpr (std::is_base_of_v<Surface, T>)
        return new T(Surface::kSceneLimit, name);
    else
        return new T(name);
}

template <typename T>
Box* Copy(const Box& source) {
    T* target = static_cast<T*>(Make<T>(0));
    if constexpr (std::is_base_of_v<Surface, T>)
        target->SetCtrlPoints(new ControlPoint);
    // The copy of the nearest class that has one (Quadric's, TwoDimension's, Text's,
    // Surface's or NURBS's), which calls its bases' in turn.
    static_cast<const T&>(source).Copy(target);
    return target;
}

double Hypot(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// Stroke length of the bytes as Textout::Print draws them: every byte one glyph on one line
// (glutStrokeLength would break lines at '\n'), each advance rounded up.
double StrokeLength(const std::string& bytes) {
    double length = 0.0;
    for (unsigned char c : bytes)
        length += glutStrokeWidth(GLUT_STROKE_ROMAN, c) + 1.0;
    return length;
}

double SphereRadius(const Box& shape) {
    return std::fabs(shape.m_w);
}
// Cylinder and cone: the axis runs from the base's centre up to the height.
double TubeRadius(const Box& shape) {
    return Hypot(shape.m_w, shape.m_h);
}
double TeapotRadius(const Box& shape) {
    return PickVolume::kTeapotRadius * std::fabs(shape.m_w);
}
double DodecahedronRadius(const Box& shape) {
    return PickVolume::kDodecahedronRadius * std::fabs(shape.m_w);
}
double UnitSolidRadius(const Box& shape) {
    return PickVolume::kUnitSolidRadius * std::fabs(shape.m_w);
}
double TorusRadius(const Box& shape) {
    const auto& torus = static_cast<const Torus&>(shape);
    return std::fabs(torus.m_ScaleW) + std::fabs(torus.m_ScaleH);
}
double TextRadius(const Box& shape) {
    const auto& text = static_cast<const Text&>(shape);
    const double x =
        std::max(-PickVolume::kStrokeLeft, StrokeLength(text.GetBytes()) - PickVolume::kStrokeLeft);
    const double y = std::max(-PickVolume::kStrokeBottom, PickVolume::kStrokeTop);
    return Hypot(x * std::fabs(text.m_ScaleW), y * std::fabs(text.m_ScaleH));
}

struct Command {
    int code, menuId;
    const char* menuText;
};
constexpr Command kNoCommand{0, 0, nullptr};

struct Pair {
    float a, b;
};

template <typename T>
ShapeKind Kind(const char* form, const char* label, Command command, const char* status, Pair size,
               Pair mix, double cost, double costPerPoint, double (*radius)(const Box&)) {
    return ShapeKind{form,
                     label,
                     command.code,
                     command.menuId,
                     command.menuText,
                     status,
                     {size.a, size.b},
                     {mix.a, mix.b},
                     cost,
                     costPerPoint,
                     typeid(T),
                     &Is<T>,
                     &Make<T>,
                     &Copy<T>,
                     radius};
}

// The costs are the per-object thread times of a full frame of a generated 100,000-object
// scene (1024 x 768, Mesa llvmpipe): the kinds differ fiftyfold (a teapot against a
// tetrahedron), the quadrics and solids have fixed tessellations, a surface costs about in
// proportion to its control points.
const ShapeKind* Entries(std::size_t& count) {
    static const ShapeKind kEntries[] = {
        // form, label, {command, menu item, menu text}, status, size, mix, cost, per point, radius
        Kind<Sphere>("Sphere", "Sphere", {4, 6004, "&Sphere"}, kDimensions, {2, 0}, {1, 0}, 530.0,
                     0.0, &SphereRadius),
        Kind<Cylinder>("Cylinder", "Cylinder", {3, 6003, "&Cylinder"}, kDimensions, {2, 5}, {1, 2},
                       480.0, 0.0, &TubeRadius),
        Kind<Cone>("Cone", "Cone", {5, 6005, "Co&ne"}, kDimension, {2, 5}, {1, 2}, 480.0, 0.0,
                   &TubeRadius),
        Kind<Teapot>("Teapot", "Teapot", {6, 6006, "T&eapot"}, kDimension, {2, 0}, {1, 0}, 820.0,
                     0.0, &TeapotRadius),
        Kind<Tetrahedron>("Tetrahedron", "Tetrahedron", {13, 6024, "&Treahedron"}, kDimension,
                          {2, 0}, {1, 0}, 15.0, 0.0, &UnitSolidRadius),
        Kind<Octahedron>("Octahedron", "Octahedron", {14, 6025, "&Ocatahedron"}, kDimension, {2, 0},
                         {1, 0}, 18.0, 0.0, &UnitSolidRadius),
        Kind<Dodecahedron>("Dodecahedron", "Dodecahedron", {15, 6026, "&Dodecahedron"}, kDimension,
                           {2, 0}, {1, 0}, 23.0, 0.0, &DodecahedronRadius),
        Kind<Icosahedron>("Icosahedron", "Icosahedron", {16, 6027, "&Icosahedron"}, kDimension,
                          {2, 0}, {1, 0}, 26.0, 0.0, &UnitSolidRadius),
        // The form and class are spelled without an h, the label with one.
        Kind<RombicDodecahedron>("RombicDodecahedron", "RhombicDodecahedron",
                                 {17, 6028, "&Rhombic dodecahedron"}, kDimension, {2, 0}, {1, 0},
                                 23.0, 0.0, &UnitSolidRadius),
        // a and b are the tube and ring diameters.
        Kind<Torus>("Torus", "Torus", {18, 6029, "Tor&us"}, kDimension, {2, 2}, {0.5f, 2}, 48.0,
                    0.0, &TorusRadius),
        Kind<Text>("Text", "Text", kNoCommand, kDimension, {2, 2}, {1, 1}, 38.0, 0.0, &TextRadius),
        Kind<BEZIER>("Bezier", "BEZIER", {2, 6002, "&BEZIER"}, kPoints, {0, 0}, {0, 0}, 100.0, 5.5,
                     nullptr),
        Kind<NURBS>("Nurbs", "NURBS", {1, 6001, "&NURBS"}, kPoints, {0, 0}, {0, 0}, 45.0, 2.3,
                    nullptr),
    };
    count = sizeof kEntries / sizeof kEntries[0];
    return kEntries;
}

}  // namespace

namespace ShapeKinds {

const Table& All() {
    static const Table table = [] {
        std::size_t count = 0;
        const ShapeKind* first = Entries(count);
        return Table{first, count};
    }();
    return table;
}

const ShapeKind* Of(const Box& obj) {
    // The class's own entry first: comparing types is cheaper than a failed type test, and
    // this runs for every object of a frame.
    const std::type_info& type = typeid(obj);
    for (const ShapeKind& kind : All())
        if (kind.type == type)
            return &kind;
    for (const ShapeKind& kind : All())
        if (kind.is(obj))
            return &kind;
    return nullptr;
}

const ShapeKind* ForCommand(int code) {
    if (code == 0)
        return nullptr;
    for (const ShapeKind& kind : All())
        if (kind.command == code)
            return &kind;
    return nullptr;
}

const ShapeKind* ForForm(std::string_view form) {
    for (const ShapeKind& kind : All())
        if (form == kind.form)
            return &kind;
    return nullptr;
}

}  // namespace ShapeKinds
