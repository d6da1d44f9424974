// The geometry the view draws, taken from OpenGL itself: each object is drawn once more in
// feedback mode, under an orthographic projection that clips nothing, so that what GLU,
// freeglut and the evaluators emit is what the scene export writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Box;

// One object's geometry in scene units: vertices merged where OpenGL reported the same
// position, triangles in the winding they were drawn with, and polylines for what draws
// lines only (stroke text, a surface of one row of control points).
struct ObjectGeometry {
    std::vector<float> vertices;           // x, y, z per vertex
    std::vector<std::uint32_t> triangles;  // three vertex indices each
    std::vector<std::uint32_t> lines;      // per polyline: its vertex count, then the indices

    size_t VertexCount() const { return vertices.size() / 3; }
    size_t TriangleCount() const { return triangles.size() / 3; }
    bool HasSurface() const { return !triangles.empty(); }
    bool IsEmpty() const { return triangles.empty() && lines.empty(); }
    void Clear();
};

class GeometryCapture {
public:
    // Takes the view from the current context (viewport, projection, modelview) together
    // with the scene's pan and zoom: the capture leaves them out, the NURBS sampling keeps
    // them. Everything it changes is restored by the destructor.
    GeometryCapture(float centerX, float centerY, float zoom);
    ~GeometryCapture();
    GeometryCapture(const GeometryCapture&) = delete;
    GeometryCapture& operator=(const GeometryCapture&) = delete;

    // False when the context offers no framebuffer object to capture into.
    bool IsReady() const;

    // The object's geometry as the view draws it, placed, sized and turned as the view
    // places it, without the view's pan, zoom and projection, and without any selection
    // decoration. False (out empty) when OpenGL could not take it.
    bool Capture(Box& object, ObjectGeometry& out);

    // One object as World::Render draws it, without its decorations: a surface's grid
    // gathered from its points and its mesh once ready; any other object's Draw.
    static void DrawObject(Box& object);

    // The teapot's wire grid as freeglut draws it: patches of N x N points, each drawn as N
    // line strips along one direction and N along the other.
    static constexpr int kTeapotPatches = 32;
    static constexpr int kTeapotGrid = 10;

private:
    struct State;
    std::unique_ptr<State> m_State;
};
