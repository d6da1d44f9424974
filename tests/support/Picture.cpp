// Pictures of the tests: pixels and PNG files.
#include "Picture.h"

#include <algorithm>
#include <cstdlib>

#include <wx/image.h>

// Turns OpenGL's bottom-up RGBA rows into top-down RGB, then looks up, classifies and saves those
// pixels. The flip happens once, here, so the other methods share a top-left origin: with h = 3,
// source row 0 lands in row 2. Alpha is dropped.
Picture Picture::FromBottomUpRgba(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                rgb[(static_cast<std::size_t>(h - 1 - y) * w + x) * 3 + k] =
                    rgba[(static_cast<std::size_t>(y) * w + x) * 4 + k];
    return Picture(w, h, std::move(rgb));
}

Rgb Picture::At(int x, int y) const {
    // Unchecked: x and y must lie inside the picture, as Count ensures by clipping.
    const size_t i = (static_cast<size_t>(y) * m_w + x) * 3;
    return {m_Rgb[i], m_Rgb[i + 1], m_Rgb[i + 2]};
}

bool Picture::IsBackground(Rgb c) const {
    // Half intensity is 127.5 of 255, so either rounding counts as background.
    auto grey = [](std::uint8_t v) { return v == 127 || v == 128; };
    return grey(c.r) && grey(c.g) && grey(c.b);
}

int Picture::CountNonBackground(int x0, int y0, int x1, int y1) const {
    return Count(x0, y0, x1, y1, [this](Rgb c) { return !IsBackground(c); });
}

bool Picture::SavePng(const std::string& path) const {
    if (m_w <= 0 || m_h <= 0)
        return false;
    // Saving needs the PNG handler, which is registered just once.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // wxImage takes a copy made with malloc, which it frees itself.
    auto* copy = static_cast<unsigned char*>(std::malloc(m_Rgb.size()));
    if (copy == nullptr)
        return false;
    std::copy(m_Rgb.begin(), m_Rgb.end(), copy);
    wxImage image(m_w, m_h, copy);
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}
