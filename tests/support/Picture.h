// A picture the tests read back from OpenGL: its pixels, counted by colour, and as a PNG file
// for a person to look at. PictureCompare.h compares two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A picture: rows top-down, RGB.
class Picture {
public:
    Picture(int w, int h, std::vector<std::uint8_t> rgb) : m_w(w), m_h(h), m_Rgb(std::move(rgb)) {}
    // The picture of w x h RGBA pixels as OpenGL returns them: rows bottom-up.
    static Picture FromBottomUpRgba(const std::uint8_t* rgba, int w, int h);

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool operator==(const Picture& o) const {
        return m_w == o.m_w && m_h == o.m_h && m_Rgb == o.m_Rgb;
    }
    // Pixel at window position (x, y), origin top left as the canvas's mouse coordinates.
    Rgb At(int x, int y) const;
    // Number of pixels in [x0, x1) x [y0, y1) (clipped) that differ from the background grey.
    int CountNonBackground(int x0, int y0, int x1, int y1) const;
    // Number of pixels in the rectangle for which pred(rgb) holds.
    template <typename Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(m_h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(m_w, x1); ++x)
                if (pred(At(x, y)))
                    ++n;
        return n;
    }
    bool IsBackground(Rgb c) const;
    // Writes the picture as a PNG file; false when it could not be written.
    bool SavePng(const std::string& path) const;

private:
    int m_w, m_h;
    std::vector<std::uint8_t> m_Rgb;
};
