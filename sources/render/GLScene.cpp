// The program's OpenGL layer: fixed state, frame drawing, the selection pass and the
// export read-back, shared by the rendering context, the canvas and the tests.
#include "render/GLScene.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/intl.h>

#include "document/ReplacingFile.h"
#include "render/FrameDrawer.h"
#include "render/FrameParts.h"
#include "render/PickPassHook.h"
#include "render/RectDrawHook.h"
#include "scene/Commands.h"
#include "scene/World.h"

namespace GLScene {

namespace {

// The projection of the whole program: the pick pass rebuilds it behind its pick matrix.
void Perspective() {
    gluPerspective(60.0, 1.0, Tool::Math::kNearPlane, 100.0);
}

}  // namespace

void SetFixedState() {
    glewInit();  // the result is not examined: drawing uses what the implementation offers
    ApplyFixedState();
}

void ApplyFixedState() {
    glShadeModel(GL_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Perspective();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    CheckGLError();
    // The eye 50 units in front of the origin; every later user pushes and pops around it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -Tool::Math::kEyeDistance);
}

void SetViewport(int w, int h) {
    glViewport(0, 0, w, h);
}

void DrainGLErrors(unsigned int (*nextError)()) {
    // Normally each glGetError() call resets the error, but if it keeps returning the same
    // code the state cannot be reset and we would loop forever.
    unsigned int last = GL_NO_ERROR;
    for (;;) {
        const unsigned int error = nextError();
        if (error == GL_NO_ERROR)
            return;
        if (error == last) {
            wxLogError(wxGetTranslation("OpenGL error state couldn't be reset."));
            return;
        }
        last = error;
        wxLogError(wxGetTranslation("OpenGL error %d"), static_cast<int>(error));
    }
}

void CheckGLError() {
    DrainGLErrors([]() -> unsigned int { return glGetError(); });
}

void DrawScene(bool picking, World* world) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (world)
        world->Render(picking);
    CheckGLError();
}

namespace {
FrameDrawer* g_FramePool = nullptr;
}  // namespace

void SetFramePool(FrameDrawer* pool) {
    g_FramePool = pool;
}

FrameDrawer* FramePool() {
    return g_FramePool;
}

void DrawFullFrame(World* world) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const unsigned char* rgba = g_FramePool && world && viewport[0] == 0 && viewport[1] == 0
                                    ? g_FramePool->Draw(*world, viewport[2], viewport[3])
                                    : nullptr;
    if (!rgba) {
        DrawScene(false, world);
        return;
    }
    PutPixels(viewport[2], viewport[3], rgba);
    CheckGLError();
}

namespace {

// Pixels written as they are: no blending, depth test or other fragment work. The caller
// sets the unpack layout and the position.
void PutUnchanged(int w, int h, int rowLength, int skipPixels, int skipRows, int x, int y,
                  const unsigned char* rgba) {
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_SCISSOR_TEST);
    glPixelZoom(1.0f, 1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    glWindowPos2i(x, y);
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void PutPixels(int w, int h, const unsigned char* rgba) {
    // From the window's origin; the depth buffer is cleared: the picture came without one.
    PutUnchanged(w, h, 0, 0, 0, 0, 0, rgba);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void PutRect(int w, const WindowRect& r, const unsigned char* rgba) {
    if (!r.IsEmpty())
        PutUnchanged(r.x1 - r.x0, r.y1 - r.y0, w, r.x0, r.y0, r.x0, r.y0, rgba);
}

namespace {

RectDrawHook* g_RectDrawHook = nullptr;

}  // namespace

void SetRectDrawHook(RectDrawHook* hook) {
    g_RectDrawHook = hook;
}

InsideRect::InsideRect(const WindowRect& r) : m_Hook(g_RectDrawHook) {
    if (m_Hook)
        m_Hook->Enter(r);
}

InsideRect::~InsideRect() {
    if (m_Hook)
        m_Hook->Leave();
}

void DrawRect(World& world, const WindowRect& r, const SceneIndex::Selection& objects,
              GLUnurbs* renderer) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const InsideRect inside(r);
    world.RenderOnly(objects, renderer);
}

namespace {

// Rectangles holding together at least this many objects are cut into one part per thread
// of the frame pool (measured with zorvbench: PaintDrag at 10,000 and 100,000 objects).
constexpr std::size_t kMostObjectsAlone = 160;
// A rectangle is cut only where its largest part holds at most this share of its objects
// (unless the rectangle hook culls: then an object costs a part only what of it reaches it).
constexpr double kMostShared = 0.6;

// Cuts rects into about `threads` parts, each rectangle into a share of them by the objects
// it holds, each part balanced by the objects reaching it as a full frame is cut
// (FrameParts::Cut); the objects of a part are those of its rectangle that reach it. Where
// the rectangle hook culls, pixels weigh as much as objects in both (measured with zorvbench:
// Click at 100,000, 490 ms by objects alone, 378 ms so).
void CutForThreads(std::vector<WindowRect>& rects, std::vector<SceneIndex::Selection>& objects,
                   const SceneIndex::Selection& always, int threads) {
    std::size_t total = 0;
    long long area = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        total += objects[i].size();
        area += rects[i].Area();
    }
    const bool culls = g_RectDrawHook && g_RectDrawHook->Culls();
    std::vector<WindowRect> cutRects;
    std::vector<SceneIndex::Selection> cutObjects;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const WindowRect& r = rects[i];
        // A rectangle's share of the work: its objects' share, and where only what reaches a
        // rectangle is drawn, as much again by its share of the pixels.
        double share = static_cast<double>(objects[i].size()) /
                       static_cast<double>(std::max<std::size_t>(total, 1));
        if (culls)
            share = 0.5 * share + 0.5 * static_cast<double>(r.Area()) /
                                      static_cast<double>(std::max<long long>(area, 1));
        const int parts =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(threads) * share)));
        if (parts == 1) {
            cutRects.push_back(r);
            cutObjects.push_back(std::move(objects[i]));
            continue;
        }
        std::vector<FrameParts::Item> items;
        items.reserve(objects[i].size());
        for (const SceneIndex::Entry* e : objects[i]) {
            WindowRect reach = e->rect;
            reach = {reach.x0 - r.x0, reach.y0 - r.y0, reach.x1 - r.x0, reach.y1 - r.y0};
            items.push_back({reach, 1.0});
        }
        // Where only what reaches a part is drawn, a part's work also follows its pixels:
        // cells of the rectangle weigh as much together as its objects.
        if (culls) {
            constexpr int kCell = 8;
            const int w = r.x1 - r.x0, h = r.y1 - r.y0;
            const double cells = std::ceil(w / static_cast<double>(kCell)) *
                                 std::ceil(h / static_cast<double>(kCell));
            const double weight = static_cast<double>(objects[i].size()) / cells;
            for (int y = 0; y < h; y += kCell)
                for (int x = 0; x < w; x += kCell)
                    items.push_back(
                        {{x, y, std::min(x + kCell, w), std::min(y + kCell, h)}, weight});
        }
        std::vector<WindowRect> pieces;
        std::vector<SceneIndex::Selection> theirs;
        std::size_t most = 0;
        for (WindowRect part : FrameParts::Cut(r.x1 - r.x0, r.y1 - r.y0, parts, items)) {
            part = {part.x0 + r.x0, part.y0 + r.y0, part.x1 + r.x0, part.y1 + r.y0};
            if (part.IsEmpty())
                continue;
            SceneIndex::Selection mine;
            for (const SceneIndex::Entry* e : objects[i])
                if (e->rect.Meets(part) ||
                    std::binary_search(always.begin(), always.end(), e,
                                       [](const SceneIndex::Entry* a, const SceneIndex::Entry* b) {
                                           return a->rank < b->rank;
                                       }))
                    mine.push_back(e);
            most = std::max(most, mine.size());
            pieces.push_back(part);
            theirs.push_back(std::move(mine));
        }
        // Objects larger than the parts reach most of them and are drawn in each: when no
        // part is spared most of the rectangle's objects, the threads would only repeat work,
        // unless each part draws only what of them reaches it.
        if (!culls &&
            static_cast<double>(most) > kMostShared * static_cast<double>(objects[i].size())) {
            cutRects.push_back(r);
            cutObjects.push_back(std::move(objects[i]));
            continue;
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            cutRects.push_back(pieces[k]);
            cutObjects.push_back(std::move(theirs[k]));
        }
    }
    rects = std::move(cutRects);
    objects = std::move(cutObjects);
}

}  // namespace

std::size_t DrawDamaged(World& world, const std::vector<WindowRect>& rects,
                        const DrawExtent::Projector& projector,
                        const std::vector<const Box*>& changed) {
    const SceneIndex& index = world.Index(projector);
    const SceneIndex::Selection always = index.Entries(changed);
    std::vector<WindowRect> parts = rects;
    std::vector<SceneIndex::Selection> objects(parts.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        index.Select(parts[i], always, objects[i]);
        total += objects[i].size();
    }
    if (g_FramePool) {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int threads = g_FramePool->Threads();
        if (threads > 1 && total >= kMostObjectsAlone &&
            parts.size() < static_cast<std::size_t>(threads))
            CutForThreads(parts, objects, always, threads);
        std::vector<WindowRect> theirs;
        const unsigned char* rgba =
            viewport[0] == 0 && viewport[1] == 0
                ? g_FramePool->DrawRects(world, viewport[2], viewport[3], parts, objects, theirs)
                : nullptr;
        if (rgba) {
            for (const WindowRect& r : theirs)
                PutRect(viewport[2], r, rgba);
            CheckGLError();
            return total;
        }
    }
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < parts.size(); ++i)
        DrawRect(world, parts[i], objects[i], nullptr);
    if (parts.empty()) {
        glScissor(0, 0, 0, 0);
        world.RenderOnly(always, nullptr);
    }
    glDisable(GL_SCISSOR_TEST);
    CheckGLError();
    return total;
}

namespace {

PickPassHook* g_PickPassHook = nullptr;

// The installed hook entered for the life of the object.
class InsidePickPassHook {
public:
    InsidePickPassHook() : m_Hook(g_PickPassHook) {
        if (m_Hook)
            m_Hook->Enter();
    }
    ~InsidePickPassHook() {
        if (m_Hook)
            m_Hook->Leave();
    }
    InsidePickPassHook(const InsidePickPassHook&) = delete;
    InsidePickPassHook& operator=(const InsidePickPassHook&) = delete;

private:
    PickPassHook* m_Hook;
};

// One selection pass over the side x side square about (x, y) into buffer; returns the hit
// count (-1 on overflow).
GLint SelectionPass(World* world, double x, double y, double side, GLuint* buffer, GLsizei words) {
    std::memset(buffer, 0, sizeof *buffer * static_cast<size_t>(words));
    // The view the objects are drawn in, before the pick matrix narrows it to the point.
    const DrawExtent::Projector view =
        world ? DrawExtent::Projector::Current(world->m_CenterX, world->m_CenterY, world->m_Zoom)
              : DrawExtent::Projector();
    glSelectBuffer(words, buffer);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(x, y, side, side, viewport);
    Perspective();
    glMatrixMode(GL_MODELVIEW);

    // Mesa rasterises the selection pass with the polygon mode: in line mode a 1 x 1 pick
    // would only hit wire lines, never the inside of a handle or a shape. The pass draws
    // nothing visible, so filling here changes no picture.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    {
        // What the installed hook does with the pass's vertices (the platform's keeps Mesa
        // from holding on to them, platform/SelectionArrays.h).
        const InsidePickPassHook hook;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (world)
            world->RenderPick(view, x, y, side);
        CheckGLError();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_MODELVIEW);
    return hits;
}

// Words taken by the first hits records of buffer (each is its name count, two depths and
// the names), at most words.
size_t RecordWords(const GLuint* buffer, size_t words, GLint hits) {
    size_t used = 0;
    for (GLint i = 0; i < hits && used < words; ++i)
        used += 3 + static_cast<size_t>(buffer[used]);
    return used < words ? used : words;
}

// The largest selection buffer a pick grows to (64 MB): far more records than a scene the
// editor can hold puts under one pixel.
constexpr GLsizei kMaxPickWords = GLsizei(1) << 24;

// The selection buffer the last pick needed. Picks follow each other in one place: a crowded
// spot is then picked in one pass, not in one per buffer size tried.
GLsizei g_PickWords = Tool::Idents::kWords;

}  // namespace

Tool::Idents* Pick(World* world, double x, double y, double side) {
    constexpr GLsizei kSmall = Tool::Idents::kWords;
    GLuint buffer[kSmall];
    std::vector<GLuint> large;
    const auto result = [&](GLint hits, GLsizei words) {
        auto* idents = new Tool::Idents(hits);
        const size_t used = RecordWords(large.data(), large.size(), hits);
        g_PickWords = used <= static_cast<size_t>(kSmall) ? kSmall : words;
        // Records that fit in the 64 words are what the small buffer holds (zero-filled
        // behind them: SelectionPass clears the buffer).
        if (used <= static_cast<size_t>(kSmall)) {
            std::copy(large.begin(), large.begin() + kSmall, buffer);
            idents->SetIdents(buffer);
        } else {
            idents->SetIdents(large.data(), used);
        }
        return idents;
    };
    GLsizei words = g_PickWords;
    if (words > kSmall) {
        large.resize(static_cast<size_t>(words));
        const GLint hits = SelectionPass(world, x, y, side, large.data(), words);
        if (hits >= 0)
            return result(hits, words);
    }
    GLint hits = SelectionPass(world, x, y, side, buffer, kSmall);
    if (hits >= 0) {
        g_PickWords = kSmall;
        auto* idents = new Tool::Idents(hits);
        idents->SetIdents(buffer);
        return idents;
    }
    // The 64 words overflowed, and an overflowed selection buffer yields no records at all,
    // so a click on a crowded spot would select nothing. Take the pick again with room for
    // every record: OpenGL writes them in the same order, so the first 64 words are what the
    // small buffer would have held.
    for (words = std::max(kSmall * 16, words * 8); words <= kMaxPickWords; words *= 8) {
        large.resize(static_cast<size_t>(words));
        hits = SelectionPass(world, x, y, side, large.data(), words);
        if (hits >= 0)
            return result(hits, words);
    }
    auto* idents = new Tool::Idents(hits);
    idents->SetIdents(buffer);
    return idents;
}

void SetPickPassHook(PickPassHook* hook) {
    g_PickPassHook = hook;
}

bool SaveImage(int id, const wxString& path, wxString& reason) {
    reason.clear();
    wxBitmapType type;
    switch (id) {
        case Commands::ExportJpeg:
            type = wxBITMAP_TYPE_JPEG;
            break;
        case Commands::ExportPng:
            type = wxBITMAP_TYPE_PNG;
            break;
        case Commands::ExportBmp:
            type = wxBITMAP_TYPE_BMP;
            break;
        default:
            reason = _("no picture format has this command");
            return false;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    if (width <= 0 || height <= 0) {
        reason = _("the view has no pixels");
        return false;
    }

    // wxImage::SetData takes ownership of a malloc'ed buffer.
    auto* data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
    if (!data) {
        reason = _("there is not enough memory for the picture");
        return false;
    }
    // Everything drawn so far reaches the buffer before it is read.
    glFlush();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint framebuffer = 0;
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    glReadBuffer(framebuffer != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK_LEFT);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, data);

    wxImage image;
    image.Create(width, height, true);
    image.SetData(data);
    image = image.Mirror(false);  // OpenGL delivers the bottom row first
    image.SetMaskFromImage(image, 127, 127, 127);
    image.SetMaskColour(0, 0, 0);
    image.SetOption(wxIMAGE_OPTION_QUALITY, 100);

    // The image handlers do not all report a failed write (the JPEG writer never does): the
    // file checks every write itself, and the old picture is replaced only by a whole one.
    Document::ReplacingFile file;
    if (!file.Create(path, reason))
        return false;
    Document::ReplacingFileStream stream(file);
    const bool encoded = image.SaveFile(stream, type);
    if (!encoded && !file.Failed()) {
        reason = _("the picture could not be encoded");
        return false;
    }
    return file.Commit(reason);
}

wxSize PhysicalSize(const wxSize& logical, double scale) {
    return wxSize(static_cast<int>(std::lround(logical.x * scale)),
                  static_cast<int>(std::lround(logical.y * scale)));
}

wxRealPoint WindowPoint(int x, int y, int h, double scale) {
    return wxRealPoint((x + 0.5) * scale, (h - y - 0.5) * scale);
}

}  // namespace GLScene
