// Shared helpers of the scene: pick records, pixel-to-scene mapping, the number-to-text rule.
#include "base/Tool.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace Tool {

Idents::Idents(int hits) : m_Hits(hits) {
    std::memset(m_Buffer, 0, sizeof m_Buffer);
}

void Idents::SetIdents(const unsigned int* buffer) {
    std::memcpy(m_Buffer, buffer, sizeof m_Buffer);
    m_More.clear();
}

void Idents::SetIdents(const unsigned int* buffer, size_t words) {
    const size_t first = words < static_cast<size_t>(kWords) ? words : kWords;
    std::memset(m_Buffer, 0, sizeof m_Buffer);
    std::memcpy(m_Buffer, buffer, first * sizeof *buffer);
    m_More.assign(buffer + first, buffer + words);
}

int Idents::GetReadableHits() const {
    if (m_Hits <= 0)
        return 0;
    const size_t held = GetWordCount() / 4;
    return static_cast<size_t>(m_Hits) < held ? m_Hits : static_cast<int>(held);
}

namespace Math {

Vector3D GetOGLPos(int x, int y, int w, int h) {
    const float halfW = 0.5f * static_cast<float>(w);
    const float halfH = 0.5f * static_cast<float>(h);
    Vector3D p;
    p.x = static_cast<float>(TruncToInt(static_cast<float>(x) - halfW)) / halfW * kHalfSpan;
    p.y = static_cast<float>(TruncToInt(static_cast<float>(h - y) - halfH)) / halfH * kHalfSpan;
    p.z = 0.0f;
    return p;
}

Vector3D GetOGLPos(int x, int y, int w, int h, float zoom, float z) {
    // Under the perspective, the view's span at a depth grows with the distance from the eye:
    // the zoomed point is the unzoomed one scaled by the ratio of the two distances. A point
    // at or behind the near plane is not drawn; its distance is taken as the near plane's, so
    // that a drag there still goes the pointer's way. At zoom 0 the ratio is exactly 1.
    const float unzoomed = std::max(kEyeDistance - z, kNearPlane);
    const float zoomed = std::max(kEyeDistance - zoom - z, kNearPlane);
    const float ratio = zoomed / unzoomed;
    Vector3D p = GetOGLPos(x, y, w, h);
    p.x *= ratio;
    p.y *= ratio;
    return p;
}

namespace {

// Appends ASCII digits to a wxString without going through the locale's conversion.
wxString FromAscii(const char* begin, const char* end) {
    return wxString(begin, wxConvUTF8, static_cast<size_t>(end - begin));
}

}  // namespace

char* FormatNumber(char* buffer, float value) {
    // std::to_chars with a precision behaves as printf("%f") in the "C" locale, whatever
    // locale the toolkit installed at start-up.
    return std::to_chars(buffer, buffer + kNumberChars, static_cast<double>(value),
                         std::chars_format::fixed, 6)
        .ptr;
}

char* FormatNumber(char* buffer, int value) {
    return std::to_chars(buffer, buffer + kNumberChars, value).ptr;
}

char* FormatNumber(char* buffer, unsigned int value) {
    return std::to_chars(buffer, buffer + kNumberChars, value).ptr;
}

template <>
wxString ConvertNumber<float>(float value) {
    char buffer[kNumberChars];
    return FromAscii(buffer, FormatNumber(buffer, value));
}

template <>
wxString ConvertNumber<int>(int value) {
    char buffer[kNumberChars];
    return FromAscii(buffer, FormatNumber(buffer, value));
}

template <>
wxString ConvertNumber<unsigned int>(unsigned int value) {
    char buffer[kNumberChars];
    return FromAscii(buffer, FormatNumber(buffer, value));
}

int TruncToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

int AddAngle(int angle, float delta) {
    // The sum is taken in single precision and truncated; % keeps the dividend's sign.
    return TruncToInt(static_cast<float>(angle) + delta) % 360;
}

}  // namespace Math
}  // namespace Tool
