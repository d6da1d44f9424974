// One-pass wide-to-UTF-8 conversion for the document text, matching the toolkit's strict
// converter for every wchar_t value (including its handling of surrogates).
#include "document/Utf8.h"

#include <cstdint>
#include <cstring>

namespace Document {

bool AppendUtf8(std::string& out, const wxString& s) {
    return AppendUtf8(out, s.wc_str(), s.length());
}

bool AppendUtf8(std::string& out, const wchar_t* p, size_t n) {
    const size_t start = out.size();
    // Documents are almost all ASCII: one byte per character, written in place.
    out.resize(start + n);
    char* d = &out[0] + start;
    // Blocks of 16 with fixed trip counts, which the compiler turns into vector code.
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        std::uint32_t any = 0;
        for (size_t k = 0; k < kBlock; ++k)
            any |= static_cast<std::uint32_t>(p[i + k]);
        if (any >= 0x80u)
            break;
        for (size_t k = 0; k < kBlock; ++k)
            d[i + k] = static_cast<char>(p[i + k]);
    }
    while (i < n && static_cast<std::uint32_t>(p[i]) < 0x80u) {
        d[i] = static_cast<char>(p[i]);
        ++i;
    }
    if (i == n)
        return true;
    out.resize(start + i);
    for (; i < n; ++i) {
        // The toolkit takes the low 31 bits of a wide character as its code point and encodes
        // surrogates like any other value; so does this.
        const std::uint32_t code = static_cast<std::uint32_t>(p[i]) & 0x7FFFFFFFu;
        if (code <= 0x7Fu) {
            out += static_cast<char>(code);
        } else if (code <= 0x7FFu) {
            const char b[2] = {static_cast<char>(0xC0u | (code >> 6)),
                               static_cast<char>(0x80u | (code & 0x3Fu))};
            out.append(b, 2);
        } else if (code <= 0xFFFFu) {
            const char b[3] = {static_cast<char>(0xE0u | (code >> 12)),
                               static_cast<char>(0x80u | ((code >> 6) & 0x3Fu)),
                               static_cast<char>(0x80u | (code & 0x3Fu))};
            out.append(b, 3);
        } else if (code <= 0x10FFFFu) {
            const char b[4] = {static_cast<char>(0xF0u | (code >> 18)),
                               static_cast<char>(0x80u | ((code >> 12) & 0x3Fu)),
                               static_cast<char>(0x80u | ((code >> 6) & 0x3Fu)),
                               static_cast<char>(0x80u | (code & 0x3Fu))};
            out.append(b, 4);
        } else {
            return false;
        }
    }
    return true;
}

bool IsCanonicalUtf8(const char* p, size_t n) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    size_t i = 0;
    while (i < n) {
        // Documents are almost all ASCII: 32 bytes at a time while no high bit is set.
        while (i + 32 <= n) {
            std::uint64_t words[4];
            std::memcpy(words, b + i, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u)
                break;
            i += 32;
        }
        if (i == n)
            break;
        const unsigned char lead = b[i];
        if (lead < 0x80u) {
            ++i;
            continue;
        }
        size_t length;
        std::uint32_t code, least;
        if (lead >= 0xC2u && lead <= 0xDFu) {
            length = 2;
            code = lead & 0x1Fu;
            least = 0x80u;
        } else if (lead >= 0xE0u && lead <= 0xEFu) {
            length = 3;
            code = lead & 0x0Fu;
            least = 0x800u;
        } else if (lead >= 0xF0u && lead <= 0xF4u) {
            length = 4;
            code = lead & 0x07u;
            least = 0x10000u;
        } else {
            return false;  // a continuation byte, an overlong lead or no UTF-8 lead at all
        }
        if (n - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (b[i + k] & 0x3Fu);
        }
        if (code < least || code > 0x10FFFFu)
            return false;
        i += length;
    }
    return true;
}

}  // namespace Document
