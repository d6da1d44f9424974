// The program's one offscreen buffer: a framebuffer object with an RGBA8 colour and a 24-bit
// depth renderbuffer. The kept picture of a window, the parts redrawn in it, the strips that
// worker threads draw of a full frame and the tests' references all draw into one of these,
// so that every path rasterises alike: Mesa draws into window and pbuffer buffers upside down
// relative to framebuffer objects (a few edge pixels fall the other way), and a window's or
// pbuffer's colour depth need not be 8 bits.
#pragma once

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    // Deletes the objects: the context that made them must be current.
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Whether the current context has framebuffer objects at all.
    static bool Available();

    // Makes the buffers w x h (a new size replaces them; the content is then undefined);
    // false when the implementation refuses them.
    bool Resize(int w, int h);
    // Binds the buffers for drawing and reading (0 binds the window's again).
    void Bind() const;
    static void BindWindow();

    unsigned int Framebuffer() const { return m_Framebuffer; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Deletes the objects (the context must be current), or forgets them when the context
    // went with them.
    void Release();
    void Forget();

private:
    unsigned int m_Framebuffer = 0, m_Colour = 0, m_Depth = 0;
    int m_Width = 0, m_Height = 0;
};
