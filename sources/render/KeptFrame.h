// The last frame a window showed, kept in a framebuffer object: a paint after which nothing
// in the scene or the view changed shows it again without drawing; a change the scene can
// bound is redrawn only in the rectangles it touches; anything else draws a full frame.
// The back buffer cannot serve for this: its content is undefined after a swap.
#pragma once

#include <cstddef>
#include <vector>

#include "scene/DrawExtent.h"
#include "render/OffscreenTarget.h"

class World;

class KeptFrame {
public:
    enum class Drawn { kNothing, kPart, kFull };

    KeptFrame() = default;
    // Releases the framebuffer objects: the owner makes the context that made them current.
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Brings the kept image up to date with world (taking the damage it recorded) and copies
    // it into the current draw buffer; the viewport gives the size. The caller swaps. Where
    // framebuffer objects are missing, every paint draws a full frame into the back buffer.
    Drawn Paint(World& world);
    // Redraws the world's damage into the kept image when it can be redrawn in part, without
    // showing it, so that the next paint only shows it (for a change that asks for no paint of
    // its own, such as the selection a press makes before the drag that follows). False when
    // it drew nothing: nothing changed, or a full frame is due, which is left to the next paint.
    bool CatchUp(World& world);
    // A full frame of world into the kept image, which is left bound for reading (an export
    // reads what it drew); the world's damage stays for the next paint, which redraws in
    // full. Present() then shows it.
    void DrawFull(World& world);
    // Copies the kept image into the window's back buffer and binds the window's buffers again.
    void Present();

    Drawn LastDrawn() const { return m_LastDrawn; }
    // How many paints took each path so far.
    int Count(Drawn drawn) const { return m_Counts[static_cast<int>(drawn)]; }
    // The rectangles the last partial paint redrew (window pixels, origin bottom left).
    const std::vector<WindowRect>& LastRects() const { return m_LastRects; }
    // How many objects the last partial paint drew, summed over its rectangles.
    std::size_t LastObjects() const { return m_LastObjects; }
    // Whether the frame is kept in a framebuffer object (false: drawn into the back buffer).
    bool IsOffscreen() const { return m_Image.Framebuffer() != 0; }

    // Deletes the framebuffer objects (the context must be current), or forgets them when
    // the context is gone with them.
    void Release();
    void Forget();

private:
    // The view the kept image was drawn in; any difference draws a full frame.
    struct View {
        double projection[16], modelview[16];
        float centerX, centerY, zoom;
        int viewport[4];
        bool operator==(const View& o) const;
    };
    static View CurrentView(const World& world);

    // Brings the kept image up to date and returns how; with onlyPart, draws nothing unless
    // the damage can be redrawn in part. kept tells whether the frame went into the kept
    // image (left bound) rather than straight into the back buffer (no framebuffer objects).
    Drawn Update(World& world, bool onlyPart, bool& kept);
    // (Re)creates the framebuffer for the viewport's size; false without framebuffer objects.
    bool Prepare(int width, int height);
    // The damaged rectangles on the screen, merged; full when they are better drawn as a
    // full frame.
    std::vector<WindowRect> DamageRects(World& world, const DrawExtent::Projector& projector,
                                        bool& full) const;

    OffscreenTarget m_Image;
    int m_Width = 0, m_Height = 0;  // the size asked for last
    bool m_Valid = false;   // the kept image shows the scene as of m_View and the last paint
    bool m_Failed = false;  // no framebuffer could be made at m_Width x m_Height
    View m_View{};
    Drawn m_LastDrawn = Drawn::kNothing;
    int m_Counts[3] = {};
    std::vector<WindowRect> m_LastRects;
    std::size_t m_LastObjects = 0;
};
