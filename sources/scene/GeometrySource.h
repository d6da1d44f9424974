// What the scene export writes of each object: its geometry as the view draws it. The scene
// cannot take it itself (that is OpenGL's feedback, in the GL layer above it:
// render/GeometryCapture), so whoever asks for an export hands the scene a way to start a
// source of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    void Clear() {
        vertices.clear();
        triangles.clear();
        lines.clear();
    }
};

// The objects' geometry for one export, taken one object at a time. It lives only while the
// export writes: whatever it changes to take the geometry is restored when it is destroyed.
class GeometrySource {
public:
    // Starts a source for the current view, given the scene's pan and zoom (the World's
    // m_CenterX, m_CenterY, m_Zoom).
    using Start =
        std::function<std::unique_ptr<GeometrySource>(float centerX, float centerY, float zoom)>;

    virtual ~GeometrySource() = default;

    // False when nothing can be taken (the export then fails before it writes).
    virtual bool IsReady() const = 0;
    // The object's geometry as the view draws it, placed, sized and turned as the view
    // places it, without the view's pan, zoom and projection, and without any selection
    // decoration. False (out empty) when it could not be taken.
    virtual bool Capture(Box& object, ObjectGeometry& out) = 0;
};
