// Scene document files: reading a file as text with encoding detection, and writing a
// document so that an existing file is replaced in one step or not at all.
#include "document/DocumentFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <wx/convauto.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "document/DocumentText.h"
#include "document/FileRead.h"
#include "document/Utf8.h"
#include "document/XmlChars.h"

namespace Document {

namespace {

// The length of the byte-order mark that data starts with (UTF-32 before UTF-16, whose
// little-endian mark begins UTF-32's), 0 without one.
size_t ByteOrderMarkLength(const char* data, size_t size) {
    const auto starts = [&](const char* mark, size_t n) {
        return size >= n && std::memcmp(data, mark, n) == 0;
    };
    if (starts("\xFF\xFE\0\0", 4) || starts("\0\0\xFE\xFF", 4))
        return 4;
    if (starts("\xEF\xBB\xBF", 3))
        return 3;
    if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2))
        return 2;
    return 0;
}

// The lines around the scene line, each ended by a line feed.
std::string Head() {
    return std::string(kDeclaration).append(1, '\n').append(kRootStart).append(1, '\n');
}

std::string Tail() {
    return std::string(1, '\n').append(kRootEnd).append(1, '\n');
}

// The four lines, each ended by a line feed, in UTF-8. The scene line is converted block
// by block as it is written, so that a large scene's bytes are never held whole a second
// time; convertible turns false when a character has no UTF-8 form.
bool WriteLines(ReplacingFile& file, const wxString& sceneLine, bool& convertible,
                wxString& reason) {
    constexpr size_t kBlock = 1 << 20;
    std::string block;
    block.reserve(kBlock + 256);
    block.append(Head());
    const wchar_t* line = sceneLine.wc_str();
    const size_t length = sceneLine.length();
    size_t done = 0;
    for (;;) {
        const size_t take = std::min(kBlock, length - done);
        if (!AppendUtf8(block, line + done, take)) {
            convertible = false;
            return false;
        }
        done += take;
        if (done == length)
            block.append(Tail());
        if (!file.Write(block.data(), block.size(), reason))
            return false;
        if (done == length)
            return true;
        block.clear();
    }
}

// The four lines from a scene line in UTF-8, each part written as it stands. A failed write
// is kept by the file, whose Commit reports it.
void WriteLines(ReplacingFile& file, const std::string& sceneLine, wxString& reason) {
    const std::string head = Head(), tail = Tail();
    if (file.Write(head.data(), head.size(), reason) &&
        file.Write(sceneLine.data(), sceneLine.size(), reason))
        file.Write(tail.data(), tail.size(), reason);
}

wxString NotTextReason() {
    return _("the file is not valid UTF-8, UTF-16 or UTF-32 text");
}

// Decodes bytes that are neither empty nor a byte-order mark alone, and joins their lines.
ReadResult DecodeText(const std::string& bytes, wxString& text, wxString& reason) {
    const char* data = bytes.data();
    const size_t size = bytes.size();
    // A byte-order mark selects UTF-8, UTF-16 or UTF-32; without one the bytes must be
    // UTF-8. (wxConvAuto would otherwise fall back to Latin-1 and never fail, and
    // wxTextFile takes a failed conversion of a short file for an empty one.)
    wxConvAuto conv(wxFONTENCODING_MAX);
    const size_t characters = conv.ToWChar(nullptr, 0, data, size);
    if (characters == wxCONV_FAILED) {
        reason = NotTextReason();
        return ReadResult::Failed;
    }
    // The toolkit's conversion does not survive a failed allocation of its buffer: take
    // that much memory first, so that a shortage is an exception the caller reports.
    void* probe = std::malloc((characters + 1) * sizeof(wchar_t));
    if (!probe)
        throw std::bad_alloc();
    std::free(probe);
    text = wxString(data, conv, size);
    // The lines joined with nothing between them: every line break (LF, CR LF, lone CR)
    // simply goes.
    text.Replace("\r", "");
    text.Replace("\n", "");
    return text.empty() ? ReadResult::Empty : ReadResult::Ok;
}

// No bytes, or a byte-order mark alone, whatever encoding it names.
bool IsEmptyDocument(const std::string& bytes) {
    return bytes.empty() || bytes.size() == ByteOrderMarkLength(bytes.data(), bytes.size());
}

// What the first bytes of a large file show about the whole.
enum class FirstBytesShow {
    Nothing,     // it may be a document: read on
    NoText,      // they are not text in the encoding they choose: neither is the whole
    NoDocument,  // their first character after white space is not '<': the parser refuses
};

// n bytes at p cut back to whole characters of the encoding that a byte-order mark of
// length mark chooses (2: UTF-16, 4: UTF-32, otherwise UTF-8), so that decoding them fails
// only where decoding the whole file fails. A byte that begins no UTF-8 sequence stays.
size_t WholeCharacters(const char* p, size_t n, size_t mark) {
    if (mark == 4)
        return n & ~size_t{3};
    if (mark == 2) {
        n &= ~size_t{1};
        // A leading surrogate at the end waits for its partner (either byte order).
        if (n >= 2) {
            const auto hi = static_cast<unsigned char>(p[0] == '\xFF' ? p[n - 1] : p[n - 2]);
            if (hi >= 0xD8 && hi <= 0xDB)
                n -= 2;
        }
        return n;
    }
    size_t start = n;
    while (start > 0 && n - start < 4 && (static_cast<unsigned char>(p[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return n;
    const auto lead = static_cast<unsigned char>(p[start - 1]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    return start - 1 + length > n ? start - 1 : n;
}

// The first bytes of a file, looked at before the rest is read (a large file of NUL bytes or
// of binary data is then refused at once, not after reading and decoding all of it). What
// they show holds for the whole: a text that does not decode does not decode longer, and the
// parser refuses a text whose first character after white space is not '<' there. For
// NoDocument, decisive gets the UTF-8 of the text up to that character, without line breaks,
// which the parser refuses as it would refuse the whole.
FirstBytesShow LookAtFirstBytes(const char* data, size_t size, std::string& decisive) {
    const size_t n = WholeCharacters(data, size, ByteOrderMarkLength(data, size));
    // A document as the program saves it: UTF-8 without a mark, its first character after
    // white space '<'. White space is ASCII, so the bytes tell what the decoded text would;
    // anything else is decoded as the toolkit decodes it.
    if (ByteOrderMarkLength(data, size) == 0) {
        size_t at = 0;
        while (at < n && IsXmlSpace(data[at]))
            ++at;
        if (at < n && data[at] == '<' && IsCanonicalUtf8(data, n))
            return FirstBytesShow::Nothing;
    }
    wxConvAuto conv(wxFONTENCODING_MAX);
    if (conv.ToWChar(nullptr, 0, data, n) == wxCONV_FAILED)
        // Without a mark the bytes may still be taken as they stand (ReadDocumentFile).
        return ByteOrderMarkLength(data, size) == 0 && IsCanonicalUtf8(data, n)
                   ? FirstBytesShow::Nothing
                   : FirstBytesShow::NoText;
    const wxString text(data, conv, n);
    size_t i = 0;
    if (i < text.length() && text[i] == 0xFEFF)  // the parser skips a mark at the start
        ++i;
    while (i < text.length() && text[i].IsAscii() &&
           IsXmlSpace(static_cast<char>(text[i].GetValue())))
        ++i;
    if (i == text.length() || text[i] == '<')
        return FirstBytesShow::Nothing;
    wxString start = text.Left(i + 1);
    start.Replace("\r", "");
    start.Replace("\n", "");
    decisive.clear();
    AppendUtf8(decisive, start);
    return FirstBytesShow::NoDocument;
}

// Reads the file; Empty for an empty document (IsEmptyDocument).
ReadResult ReadBytes(const wxString& path, std::string& bytes, wxString& reason) {
    reason.clear();
    if (!ReadRegularFile(path, bytes, reason))
        return ReadResult::Failed;
    if (IsEmptyDocument(bytes)) {
        bytes.clear();
        return ReadResult::Empty;
    }
    return ReadResult::Ok;
}

}  // namespace

void JoinLines(std::string& bytes) {
    // A document has a few line breaks in a great many bytes: the stretches between them are
    // found with memchr and moved down in one piece each.
    const size_t n = bytes.size();
    char* data = &bytes[0];
    const auto find = [&](size_t from, char c) {
        const void* at = from < n ? std::memchr(data + from, c, n - from) : nullptr;
        return at ? static_cast<size_t>(static_cast<const char*>(at) - data) : n;
    };
    size_t nextLf = find(0, '\n'), nextCr = find(0, '\r');
    size_t in = 0, out = 0;
    for (;;) {
        const size_t next = std::min(nextLf, nextCr);
        if (out != in)
            std::memmove(data + out, data + in, next - in);
        out += next - in;
        if (next == n)
            break;
        in = next + 1;
        if (next == nextLf)
            nextLf = find(in, '\n');
        else
            nextCr = find(in, '\r');
    }
    bytes.resize(out);
}

ReadResult DecodeDocument(const std::string& bytes, wxString& text, wxString& reason) {
    text.clear();
    reason.clear();
    if (IsEmptyDocument(bytes))
        return ReadResult::Empty;
    return DecodeText(bytes, text, reason);
}

ReadResult ReadTextFile(const wxString& path, wxString& text, wxString& reason) {
    // The caller reports failures itself; the toolkit's own log messages would repeat them.
    wxLogNull quiet;
    text.clear();
    std::string bytes;
    const ReadResult read = ReadBytes(path, bytes, reason);
    if (read != ReadResult::Ok)
        return read;
    return DecodeText(bytes, text, reason);
}

ReadResult ReadDocumentFile(const wxString& path, std::string& bytes, wxString& reason) {
    wxLogNull quiet;
    reason.clear();
    FirstBytesShow show = FirstBytesShow::Nothing;
    std::string decisive;
    const FirstBytes look = [&](const char* data, size_t size) {
        show = LookAtFirstBytes(data, size, decisive);
        return show == FirstBytesShow::Nothing;
    };
    if (!ReadRegularFile(path, bytes, reason, kMaxDocumentBytes, look))
        return ReadResult::Failed;
    switch (show) {
        case FirstBytesShow::NoText:
            bytes = std::string();
            reason = NotTextReason();
            return ReadResult::Failed;
        case FirstBytesShow::NoDocument:
            bytes.swap(decisive);
            bytes.reserve(bytes.size() + 1);
            return ReadResult::Ok;
        case FirstBytesShow::Nothing:
            break;
    }
    if (IsEmptyDocument(bytes)) {
        bytes.clear();
        return ReadResult::Empty;
    }
    // The toolkit's decoder looks for a byte-order mark in the first bytes and refuses a
    // short text that could be the start of one: a text starting with a byte that begins a
    // mark (NUL, or 0xEF of the UTF-8 mark) takes the decoder's way.
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first != 0x00u && first != 0xEFu && IsCanonicalUtf8(bytes.data(), bytes.size())) {
        // UTF-8 that decoding and encoding again would give back byte for byte: the bytes
        // are the text already, and only the line breaks go.
        JoinLines(bytes);
        return bytes.empty() ? ReadResult::Empty : ReadResult::Ok;
    }
    // A byte-order mark, UTF-16 or UTF-32, or forms only the toolkit's decoder takes: the
    // text is decoded as Open always has, then given to the parser in UTF-8.
    wxString text;
    const ReadResult decoded = DecodeText(bytes, text, reason);
    bytes = std::string();
    if (decoded != ReadResult::Ok)
        return decoded;
    bytes.reserve(text.length() + 1);
    // Text without a UTF-8 form (beyond U+10FFFF) reaches the parser as no text at all, as
    // the scene's own conversion of a text hands it over.
    if (!AppendUtf8(bytes, text))
        bytes.clear();
    return ReadResult::Ok;
}

namespace {

// An empty or cut file would be reported as saved: refuse.
bool RefuseUnconvertible(wxString& reason) {
    reason = _("the scene holds text that cannot be written as UTF-8");
    return false;  // the temporary file goes with its ReplacingFile
}

}  // namespace

bool WriteSceneFile(const wxString& path, const wxString& sceneLine, wxString& reason) {
    wxLogNull quiet;
    ReplacingFile file;
    if (!file.Create(path, reason))
        return false;
    bool convertible = true;
    if (!WriteLines(file, sceneLine, convertible, reason) && !convertible)
        return RefuseUnconvertible(reason);
    return file.Commit(reason);
}

bool WriteSceneFile(const wxString& path, const Utf8Text& sceneLine, wxString& reason) {
    wxLogNull quiet;
    ReplacingFile file;
    if (!file.Create(path, reason))
        return false;
    if (!sceneLine.convertible)
        return RefuseUnconvertible(reason);
    WriteLines(file, sceneLine.bytes, reason);
    return file.Commit(reason);
}

SceneFileWriter::SceneFileWriter(const wxString& path, size_t block)
    : m_Path(path), m_Block(block) {
    // A little more than a block: the piece that fills it is appended whole.
    m_Line.bytes.reserve(block + 4096);
}

bool SceneFileWriter::Open() {
    if (m_Opened)
        return !m_Failed;
    m_Opened = true;
    wxLogNull quiet;
    const std::string head = Head();
    m_Failed =
        !m_File.Create(m_Path, m_Reason) || !m_File.Write(head.data(), head.size(), m_Reason);
    return !m_Failed;
}

bool SceneFileWriter::WriteLine() {
    wxLogNull quiet;
    if (!Open() || !m_File.Write(m_Line.bytes.data(), m_Line.bytes.size(), m_Reason))
        m_Failed = true;
    m_Line.bytes.clear();  // the capacity stays for the next block
    return !m_Failed;
}

bool SceneFileWriter::Drain() {
    if (Failed())
        return false;
    return m_Line.bytes.size() < m_Block || WriteLine();
}

bool SceneFileWriter::Finish(wxString& reason) {
    // As WriteSceneFile: a target that cannot be replaced is reported before a line that
    // cannot be written.
    if (!Open()) {
        reason = m_Reason;
        return false;
    }
    if (!m_Line.convertible)
        return RefuseUnconvertible(reason);
    m_Line.bytes.append(Tail());
    if (!WriteLine()) {
        reason = m_Reason;
        return false;
    }
    wxLogNull quiet;
    return m_File.Commit(reason);
}

}  // namespace Document
