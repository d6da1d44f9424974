// The program's OpenGL layer: the fixed OpenGL state, one frame of a scene, the pick pass
// and the export read-back. The rendering context and the canvas call these; tests call
// them directly on an offscreen context.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "scene/DrawExtent.h"
#include "scene/SceneIndex.h"
#include "base/Tool.h"

class Box;
class FrameDrawer;
class GLUnurbs;
class PickPassHook;
class RectDrawHook;
class World;

namespace GLScene {

// The whole fixed OpenGL state of the program, set once on the current context:
// GLEW, smooth shading, line polygon mode, depth test, blending, the projection
// (60 degrees, aspect 1, near 1, far 100), the grey clear colour, the eye at z = 50.
void SetFixedState();
// The same without GLEW, for further contexts of a process whose GLEW is set up.
void ApplyFixedState();

// The viewport of a w x h window: the whole window (the viewport is context state, and the
// context is shared by every window).
void SetViewport(int w, int h);

// Drains and reports OpenGL errors to the toolkit's error log; ends at the first repeated
// code, whose state cannot be reset.
void CheckGLError();
// The same loop over any source of error codes (glGetError for CheckGLError).
void DrainGLErrors(unsigned int (*nextError)());

// One frame of the world into the current buffer: clear, render, check errors.
void DrawScene(bool picking, World* world);

// The whole picture of world into the bound draw framebuffer (a window's kept image, or its
// back buffer where there is none): the one call every full frame goes through.
// With a frame pool set (SetFramePool) that draws it, the frame is drawn by its threads, the
// same bytes as DrawScene(false, world), and put in with PutPixels; the depth buffer is then
// cleared.
void DrawFullFrame(World* world);
// The drawer full frames and partial ones are offered to; null (the start): none, each frame
// single-threaded. The caller keeps it alive while it is set.
void SetFramePool(FrameDrawer* pool);
FrameDrawer* FramePool();
// Writes a w x h RGBA picture (bottom row first) unchanged into the bound draw buffer from
// the window's origin and clears the depth buffer.
void PutPixels(int w, int h, const unsigned char* rgba);

// Redraws the picture of world only inside the window rectangles (origin bottom left): each
// is cleared under a scissor and drawn with the objects, in list order, whose extent under
// projector meets it (World::Index finds them) and the changed ones. Outside them the buffer
// keeps what it holds. Without rectangles the changed objects are still drawn (under an
// empty scissor), so that what drawing updates in them is as after a full frame. With a
// frame pool set, the rectangles of a large enough scene are drawn by its threads
// (FrameDrawer::DrawRects), cut into more when they hold many objects: the same bytes.
// Returns how many objects the rectangles drew, summed over them.
std::size_t DrawDamaged(World& world, const std::vector<WindowRect>& rects,
                        const DrawExtent::Projector& projector,
                        const std::vector<const Box*>& changed);
// One rectangle of DrawDamaged under the enabled scissor test: the scissor set to r, r
// cleared, the objects drawn (World::RenderOnly). renderer null: the objects' surfaces are
// processed as they are drawn; else they were prepared (World::PrepareObjects) and are only
// read, as a frame pool's threads draw them.
void DrawRect(World& world, const WindowRect& r, const SceneIndex::Selection& objects,
              GLUnurbs* renderer);
// The hook each rectangle of a frame is drawn inside (DrawRect, and a frame pool's parts);
// null (the start): the plain one. The caller keeps it alive while it is set.
void SetRectDrawHook(RectDrawHook* hook);
// The installed hook entered for the life of the object, around the drawing of r.
class InsideRect {
public:
    explicit InsideRect(const WindowRect& r);
    ~InsideRect();
    InsideRect(const InsideRect&) = delete;
    InsideRect& operator=(const InsideRect&) = delete;

private:
    RectDrawHook* m_Hook;
};
// Writes the rectangle r of a w x h RGBA picture (bottom row first) unchanged into the same
// place of the bound draw buffer; the depth buffer is left as it is.
void PutRect(int w, const WindowRect& r, const unsigned char* rgba);

// The selection pass over the side x side square of physical pixels centred on OpenGL window
// point (x, y), origin bottom left: a pick matrix in front of the same projection, the scene
// drawn through World::RenderPick. WindowPoint and PixelSide give a logical pixel's centre
// and side, so that the pass covers exactly the pixel under the pointer.
// When more records than the 64 words hold fall under the point, the pass is taken again
// with a buffer large enough for all of them. Returns a new hit record, owned by the caller.
Tool::Idents* Pick(World* world, double x, double y, double side);
// The hook every selection pass draws inside; null (the start): the plain one. The caller
// keeps it alive while it is set.
void SetPickPassHook(PickPassHook* hook);

// Reads the bound read framebuffer (a kept image) or else the back buffer, of the current
// viewport's size, and saves it in the format of the export identifier, mirrored to
// top-down rows, black transparent where the format allows. The picture replaces an
// existing file only once it is written whole; false with reason set when nothing was
// written.
bool SaveImage(int id, const wxString& path, wxString& reason);

// Window sizes and pointer positions come in the toolkit's logical pixels; OpenGL works in
// the physical pixels of the drawing surface, scale (the content scale factor, 2 under
// GDK_SCALE=2) times as many. The scene mapping itself takes logical positions and sizes
// alike, so scene units do not depend on the scale.
// The viewport size for a view of the given logical size.
wxSize PhysicalSize(const wxSize& logical, double scale);
// The OpenGL window point (physical, origin bottom left) at the centre of the logical pixel
// under the pointer position (x, y) of a view h logical pixels high (origin top left): the
// point Pick takes. A pixel's centre lies half a pixel in from its corner: (x, h - y) is the
// corner, and a pick about it would reach half into three neighbouring pixels.
wxRealPoint WindowPoint(int x, int y, int h, double scale);
// The side of a logical pixel in physical ones: the pick's side.
inline double PixelSide(double scale) {
    return scale;
}

}  // namespace GLScene
