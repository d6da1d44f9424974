// The geometry the view draws, taken from OpenGL itself: each object is drawn once more in
// feedback mode, under an orthographic projection that clips nothing, so that what GLU,
// freeglut and the evaluators emit is what the scene export writes.
#pragma once

#include <memory>

#include "scene/GeometrySource.h"

class Box;

class GeometryCapture final : public GeometrySource {
public:
    // A capture as the scene export starts it (GeometrySource::Start, World::OnExportScene).
    static std::unique_ptr<GeometrySource> Start(float centerX, float centerY, float zoom);

    // Takes the view from the current context (viewport, projection, modelview) together
    // with the scene's pan and zoom: the capture leaves them out, the NURBS sampling keeps
    // them. Everything it changes is restored by the destructor.
    GeometryCapture(float centerX, float centerY, float zoom);
    ~GeometryCapture() override;
    GeometryCapture(const GeometryCapture&) = delete;
    GeometryCapture& operator=(const GeometryCapture&) = delete;

    // False when the context offers no framebuffer object to capture into.
    bool IsReady() const override;

    // The object's geometry as the view draws it (GeometrySource::Capture); false (out
    // empty) when OpenGL could not take it.
    bool Capture(Box& object, ObjectGeometry& out) override;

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
