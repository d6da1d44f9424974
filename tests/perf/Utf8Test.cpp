// The one-pass UTF-8 conversion of the document text gives exactly the toolkit's bytes, and
// fails exactly where the toolkit's conversion fails.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "document/DocumentFile.h"
#include "document/Utf8.h"

namespace {

// The toolkit's answer: the bytes, or nullopt-like failure as an empty buffer for a
// non-empty string.
bool Toolkit(const wxString& s, std::string& bytes) {
    const wxScopedCharBuffer b = s.utf8_str();
    // The explicit length keeps a zero character inside the text, which a plain C string copy
    // would cut off. The empty literal stands in when the buffer has no data.
    bytes.assign(b.data() ? b.data() : "", b.length());
    // An empty string converts to no bytes and still counts as success; no bytes from a non-empty
    // string means failure.
    return s.empty() || b.length() > 0;
}

void ExpectSame(const wxString& s) {
    // Starting from existing text shows that the conversion appends and leaves what was there in
    // place.
    std::string expected, ours = "prefix";
    const bool toolkitOk = Toolkit(s, expected);
    const bool ok = Document::AppendUtf8(ours, s);
    ASSERT_EQ(ok, toolkitOk);
    if (ok) {
        EXPECT_EQ(ours, "prefix" + expected);
    }
}

}  // namespace

TEST(Utf8, EveryBoundaryAsTheToolkitConverts) {
    // Values sit on both sides of each change in encoded length, such as 0x7F (one byte) and 0x80
    // (two), and at the ends of the surrogate range.
    const unsigned int codes[] = {0x0,    0x41,   0x7F,   0x80,    0x7FF,    0x800,
                                  0xD7FF, 0xD800, 0xDBFF, 0xDC00,  0xDFFF,   0xE000,
                                  0xFFFD, 0xFFFE, 0xFFFF, 0x10000, 0x10FFFF, 0x80000041u};
    for (unsigned int code : codes) {
        SCOPED_TRACE(code);
        wxString s = "a<";
        s += static_cast<wchar_t>(code);
        s += "b";
        ExpectSame(s);
        ExpectSame(wxString(static_cast<wchar_t>(code)));
    }
    ExpectSame(wxString());
    // Beyond U+10FFFF the toolkit refuses (with an assertion, so it is not asked here).
    for (unsigned int code : {0x110000u, 0x1FFFFFu, 0x7FFFFFFFu}) {
        std::string out;
        EXPECT_FALSE(Document::AppendUtf8(out, wxString("a") + static_cast<wchar_t>(code)));
    }
    // The escapes are one two-byte, one three-byte and one four-byte sequence.
    ExpectSame(wxString::FromUTF8("<m_Str>Zorv \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80</m_Str>"));
}

TEST(Utf8, RandomTextsAsTheToolkitConverts) {
    // The fixed seed makes a failing text come up again on the next run.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> kind(0, 9), ascii(1, 127), bmp(0x80, 0xFFFF),
        astral(0x10000, 0x10FFFF);
    for (int t = 0; t < 300; ++t) {
        wxString s;
        const int n = t % 40;
        for (int i = 0; i < n; ++i) {
            const int k = kind(random);
            // Of ten kinds, 0 to 5 give ASCII, 6 to 8 a value up to 0xFFFF, surrogates included,
            // and 9 one above it.
            s += static_cast<wchar_t>(k < 6 ? ascii(random) : k < 9 ? bmp(random) : astral(random));
        }
        ExpectSame(s);
    }
}

TEST(Utf8, ASceneLineThatCannotBeUtf8IsNotSavedAsAnEmptyDocument) {
    const wxString path = wxFileName::CreateTempFileName("zorvutf8");
    ASSERT_FALSE(path.empty());
    {
        // The inner scope closes the file before WriteSceneFile works on the same path.
        wxFile f(path, wxFile::write);
        f.Write("old contents");
    }
    wxString reason;
    const wxString line = wxString("<zorvform form = \"Text\"><m_Str>") +
                          static_cast<wchar_t>(0x110000) + "</m_Str></zorvform>";
    EXPECT_FALSE(Document::WriteSceneFile(path, line, reason));
    EXPECT_FALSE(reason.empty());
    wxFile f(path);
    wxString kept;
    ASSERT_TRUE(f.ReadAll(&kept));
    EXPECT_EQ(kept, "old contents");
    // Closed before removal, since Windows does not delete a file that is still open this way.
    f.Close();
    wxRemoveFile(path);
}
