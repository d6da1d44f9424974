// The one table of the object kinds a user makes: every shape and surface class with what the
// rest of the program needs to know of it — the command and Surface menu item that make one,
// its document form, its label in the object selector, how to make and copy one, how far its
// drawing reaches and what drawing it costs. Every place that treats the kinds one by one
// walks this table, so a new kind is one entry here beside its class.
#pragma once

#include <cstddef>
#include <string_view>
#include <typeinfo>

class Box;

struct ShapeKind {
    // The document's form value (compared case-sensitively) and the object selector's label.
    const char* form;
    const char* label;
    // The World::OnMenu code that makes one, and the Surface menu item that sends it: its
    // window identifier and its text. 0 and null for text, which its own command makes.
    int command;
    int menuId;
    const char* menuText;
    // Status field 4 after the command.
    const char* status;
    // The size a command gives a new shape: ChangeDimensions(size[0]) of a one-parameter
    // shape, ChangeDimensions(size[0], size[1]) of a two-parameter one; unused for surfaces.
    float size[2];
    // The benchmarks' mix sizes a shape by one drawn measure m: these multiples of it.
    float mix[2];
    // What one draw costs a frame thread before it has been measured, in microseconds: fixed,
    // plus for a surface so much per control point (ParallelFrame balances its parts by it).
    double cost;
    double costPerPoint;

    // The class itself, and the run-time type test (true for a class derived from it too).
    const std::type_info& type;
    bool (*is)(const Box& obj);
    // A new object of the kind named name, as its constructor leaves it (a surface with the
    // scene's limit of control points and no point list yet).
    Box* (*make)(unsigned int name);
    // A new object named 0 holding a copy of source's state through its class's copy chain
    // (a surface with a point list of its own); source must be of the kind.
    Box* (*copy)(const Box& source);
    // Radius about the shown position of everything the shape's Draw emits; null for the
    // surfaces, which are bounded by their control points.
    double (*radius)(const Box& shape);
};

namespace ShapeKinds {

// Every kind, in the program's fixed order (the benchmarks' mix takes them in this order).
struct Table {
    const ShapeKind* first;
    std::size_t count;
    const ShapeKind* begin() const { return first; }
    const ShapeKind* end() const { return first + count; }
    std::size_t size() const { return count; }
    const ShapeKind& operator[](std::size_t i) const { return first[i]; }
};
const Table& All();

// The kind of obj: the entry of its class, else the first whose type test matches (a class
// derived from a kind's); null for the axis and control points.
const ShapeKind* Of(const Box& obj);
// The kind a command code makes, or the kind of a document form; null if none.
const ShapeKind* ForCommand(int code);
const ShapeKind* ForForm(std::string_view form);

}  // namespace ShapeKinds
