// Small records and stateless helpers shared by the whole scene: vectors, pick hits,
// the pixel-to-scene mapping and the number-to-text rule of the scene document.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

namespace Tool {

struct Vector3D {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Mouse, undo and redo positions in transit; objects store them as whole numbers.
struct COORDS {
    float x = 0.0f;
    float y = 0.0f;
};

// The hit records of one pick: 64 words copied from the OpenGL selection buffer.
// Every object loads exactly one name, so each record is 4 words and 16 fit in them. A pick
// with more records than that is taken again with room for all of them (a selection buffer
// that overflows yields no records at all); the words past the 64 are kept in m_More.
class Idents {
public:
    static constexpr int kWords = 64;
    static constexpr int kMaxRecords = kWords / 4;

    explicit Idents(int hits);
    // The 64 words of a pick.
    void SetIdents(const unsigned int* buffer);
    // The words of a pick that needed a larger buffer (fewer than 64 are zero-filled).
    void SetIdents(const unsigned int* buffer, size_t words);
    int GetHits() const { return m_Hits; }
    // Name of hit record i (word 4·i + 3); callers keep 0 <= i < GetReadableHits().
    unsigned int GetItem(int i) const { return GetWord(4 * static_cast<size_t>(i) + 3); }
    // Number of records that can be read: every record held, none on overflow (hits == -1).
    int GetReadableHits() const;
    size_t GetWordCount() const { return kWords + m_More.size(); }
    unsigned int GetWord(size_t i) const { return i < kWords ? m_Buffer[i] : m_More[i - kWords]; }

    unsigned int m_Buffer[kWords];
    std::vector<unsigned int> m_More;
    int m_Hits;
};

namespace Math {

constexpr float kPi = 3.141592f;
// Half the span of the view in scene units: the view covers -28..+28 both ways.
constexpr float kHalfSpan = 28.0f;

// The eye's distance from the scene plane z = 0 of the unzoomed view, and the near plane
// (the fixed projection's).
constexpr float kEyeDistance = 50.0f;
constexpr float kNearPlane = 1.0f;

// Window pixel (origin top left, y down) of a w x h view to the scene plane z = 0.
Vector3D GetOGLPos(int x, int y, int w, int h);
// The same for a view whose whole scene is moved zoom units towards the eye, for a point at
// depth z (its shown Z): the point that is drawn under the pixel where GetOGLPos's point is
// drawn in the unzoomed view. The unzoomed view (zoom 0) gets GetOGLPos's point unchanged.
Vector3D GetOGLPos(int x, int y, int w, int h, float zoom, float z);

// The number-to-text rule: "%f" for floats, "%d" for ints, always in the "C" convention.
// FormatNumber writes the characters into buffer (kNumberChars long) and returns their end;
// the scene document's writer appends them as they are, ConvertNumber makes a text of them.
constexpr int kNumberChars = 64;
char* FormatNumber(char* buffer, float value);
char* FormatNumber(char* buffer, int value);
char* FormatNumber(char* buffer, unsigned int value);
template <typename T>
wxString ConvertNumber(T value);
template <>
wxString ConvertNumber<float>(float value);
template <>
wxString ConvertNumber<int>(int value);
template <>
wxString ConvertNumber<unsigned int>(unsigned int value);

// Truncation toward zero that saturates at the int range and maps NaN to 0, so that a
// position or angle read from a hand-made document can never overflow a conversion.
int TruncToInt(double value);

// Angle step: trunc(float(angle) + delta) rem 360, the sign following the dividend.
int AddAngle(int angle, float delta);

// Degrees to radians with the program's single-precision pi.
inline float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

}  // namespace Math
}  // namespace Tool
