// A window's kept frame: the framebuffer object that holds its last picture, the choice
// between showing it again, redrawing the damaged rectangles and drawing a full frame, and
// the copy into the window's back buffer.
#include "render/KeptFrame.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "render/GLScene.h"
#include "scene/SceneDamage.h"
#include "scene/World.h"

namespace {

// Damage rectangles this close are redrawn as one: each rectangle walks the object list once.
constexpr int kJoinSlack = 16;
// At most this many rectangles, and together at most this part of the window; more damage
// is drawn as a full frame.
constexpr std::size_t kMostRects = 8;
constexpr double kMostPart = 0.5;

WindowRect Grown(const WindowRect& r, int by) {
    return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by};
}

}  // namespace

KeptFrame::~KeptFrame() {
    Release();
}

bool KeptFrame::View::operator==(const View& o) const {
    // Compared as stored: a view that is not a number still equals itself.
    return std::memcmp(projection, o.projection, sizeof projection) == 0 &&
           std::memcmp(modelview, o.modelview, sizeof modelview) == 0 &&
           std::memcmp(&centerX, &o.centerX, sizeof centerX) == 0 &&
           std::memcmp(&centerY, &o.centerY, sizeof centerY) == 0 &&
           std::memcmp(&zoom, &o.zoom, sizeof zoom) == 0 &&
           std::memcmp(viewport, o.viewport, sizeof viewport) == 0;
}

KeptFrame::View KeptFrame::CurrentView(const World& world) {
    View v{};
    glGetDoublev(GL_PROJECTION_MATRIX, v.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, v.modelview);
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    v.centerX = world.m_CenterX;
    v.centerY = world.m_CenterY;
    v.zoom = world.m_Zoom;
    return v;
}

bool KeptFrame::Prepare(int width, int height) {
    if (width == m_Width && height == m_Height && (IsOffscreen() || m_Failed))
        return IsOffscreen();
    m_Width = width;
    m_Height = height;
    m_Valid = false;
    m_Failed = !m_Image.Resize(width, height);
    return !m_Failed;
}

void KeptFrame::Release() {
    m_Image.Release();
    Forget();
}

void KeptFrame::Forget() {
    m_Image.Forget();
    m_Width = m_Height = 0;
    m_Failed = false;
    m_Valid = false;
}

std::vector<WindowRect> KeptFrame::DamageRects(World& world, const DrawExtent::Projector& projector,
                                               bool& full) const {
    full = false;
    const SceneDamage& damage = world.GetDamage();
    const SceneIndex& index = world.Index(projector);
    std::vector<WindowRect> rects;
    const auto add = [&rects](const WindowRect& r) {
        if (!r.IsEmpty())
            rects.push_back(r);
    };
    for (const Extent& area : damage.Areas())
        add(projector.Rect(area));
    // Only objects still in the scene are looked at (the index holds those, with the
    // followed ones' extents taken again): a followed pointer is never followed.
    for (const SceneIndex::Entry* e : index.Entries(damage.Followed()))
        add(e->rect);

    // Overlapping and near rectangles become one.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (Grown(rects[i], kJoinSlack).Meets(rects[j])) {
                    rects[i].Join(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    if (rects.size() > kMostRects) {
        WindowRect all;
        for (const WindowRect& r : rects)
            all.Join(r);
        rects.assign(1, all);
    }
    long long area = 0;
    for (const WindowRect& r : rects)
        area += r.Area();
    full = static_cast<double>(area) > kMostPart * static_cast<double>(projector.Viewport().Area());
    return rects;
}

KeptFrame::Drawn KeptFrame::Paint(World& world) {
    bool kept = false;
    const Drawn drawn = Update(world, false, kept);
    if (kept)
        Present();
    ++m_Counts[static_cast<int>(drawn)];
    return m_LastDrawn = drawn;
}

bool KeptFrame::CatchUp(World& world) {
    bool kept = false;
    if (Update(world, true, kept) != Drawn::kPart || !kept)
        return false;
    OffscreenTarget::BindWindow();
    ++m_Counts[static_cast<int>(Drawn::kPart)];
    m_LastDrawn = Drawn::kPart;
    return true;
}

KeptFrame::Drawn KeptFrame::Update(World& world, bool onlyPart, bool& kept) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[0] + viewport[2], height = viewport[1] + viewport[3];
    kept = width > 0 && height > 0 && Prepare(width, height);
    const SceneDamage& damage = world.GetDamage();
    const View view = kept ? CurrentView(world) : View{};
    Drawn drawn = Drawn::kFull;
    if (kept && m_Valid && view == m_View && !damage.IsAll())
        drawn = damage.IsEmpty() ? Drawn::kNothing : Drawn::kPart;
    if (onlyPart && drawn != Drawn::kPart)
        return drawn;
    m_LastRects.clear();
    m_LastObjects = 0;
    if (drawn == Drawn::kPart) {
        const auto projector =
            DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom);
        bool full = false;
        std::vector<WindowRect> rects = DamageRects(world, projector, full);
        if (full && onlyPart)
            return Drawn::kFull;
        if (full) {
            drawn = Drawn::kFull;
        } else {
            m_Image.Bind();
            m_LastObjects = GLScene::DrawDamaged(world, rects, projector, damage.Followed());
            m_LastRects = std::move(rects);
        }
    }
    if (drawn == Drawn::kFull) {
        if (kept)
            m_Image.Bind();
        GLScene::DrawFullFrame(&world);
        // The partial frames and picks that follow find the objects where this one drew
        // them: the index is built now, not by the first click.
        if (kept)
            world.Index(
                DrawExtent::Projector::Current(world.m_CenterX, world.m_CenterY, world.m_Zoom));
    }
    if (kept) {
        m_View = view;
        m_Valid = true;
    }
    world.ClearDamage();
    return drawn;
}

void KeptFrame::DrawFull(World& world) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[0] + viewport[2], height = viewport[1] + viewport[3];
    if (width > 0 && height > 0 && Prepare(width, height))
        m_Image.Bind();
    GLScene::DrawFullFrame(&world);
    // Not the window's picture of the scene (an export leaves decorations out).
    m_Valid = false;
    m_LastDrawn = Drawn::kFull;
}

void KeptFrame::Present() {
    if (!IsOffscreen())
        return;
    // The copy obeys the scissor test; every other user leaves it off.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Image.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    OffscreenTarget::BindWindow();
}
