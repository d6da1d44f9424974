// Value elements of the scene document: written in the "C" convention, read back by
// position with the document's own number rules, independent of the process locale.
#include "document/DocumentText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include <rapidxml/rapidxml.hpp>
#include <wx/intl.h>

#include "document/XmlChars.h"
#include "base/Tool.h"

namespace Document {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
const char* const kRootStart = "<zorvroot version=\"1.0\">";
const char* const kRootEnd = "</zorvroot>";
const char* const kNulInText = "a text holds the character U+0000, which a document cannot carry";

namespace {

// Appends ASCII bytes, widening them directly: no locale conversion on the hot path.
void AppendAscii(wxString& text, const char* s, size_t n) {
    wchar_t wide[128];
    while (n > 0) {
        const size_t chunk = n < 128 ? n : 128;
        for (size_t i = 0; i < chunk; ++i)
            wide[i] = static_cast<unsigned char>(s[i]);
        text.append(wide, chunk);
        s += chunk;
        n -= chunk;
    }
}

void AppendAscii(wxString& text, const char* s) {
    AppendAscii(text, s, std::strlen(s));
}

// <name>value</name> with the value already formatted, widened in a local buffer and
// appended at once: a document holds millions of these, and each append costs a call.
void AppendValue(wxString& text, const char* name, const char* value, size_t n) {
    const size_t nameLength = std::strlen(name);
    const size_t total = 2 * nameLength + n + 5;
    wchar_t wide[256];
    if (total > sizeof wide / sizeof wide[0]) {
        OpenTag(text, name);
        AppendAscii(text, value, n);
        CloseTag(text, name);
        return;
    }
    wchar_t* w = wide;
    *w++ = L'<';
    for (size_t i = 0; i < nameLength; ++i)
        *w++ = static_cast<unsigned char>(name[i]);
    *w++ = L'>';
    for (size_t i = 0; i < n; ++i)
        *w++ = static_cast<unsigned char>(value[i]);
    *w++ = L'<';
    *w++ = L'/';
    for (size_t i = 0; i < nameLength; ++i)
        *w++ = static_cast<unsigned char>(name[i]);
    *w++ = L'>';
    text.append(wide, total);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void OutOfRange(const Node* node) {
    std::string what = "number out of range";
    if (node && node->name_size() > 0)
        what += std::string(" in ") + node->name();
    throw Error(what);
}

// A decimal number as atof reads it: leading white space, optional sign, digits with an
// optional point and exponent; stops at the first character that cannot continue it; no
// number gives 0. Only decimal numbers: "inf", "nan" and hexadecimal text read as 0.
// Returns false when the number does not fit a double.
bool ParseDecimal(const char* p, const char* end, double& value) {
    value = 0.0;
    while (p < end && IsNumberSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return true;
    if (!IsDigit(*p) && !(*p == '.' && p + 1 < end && IsDigit(p[1])))
        return true;
    double v = 0.0;
    const auto result = std::from_chars(p, end, v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero, as atof's would; overflow does not fit.
        const char* e = p;
        while (e < result.ptr && *e != 'e' && *e != 'E')
            ++e;
        if (e + 1 < result.ptr && e[1] == '-')
            return true;
        return false;
    }
    if (result.ec != std::errc())
        return true;
    value = negative ? -v : v;
    return true;
}

// A decimal integer: leading white space, optional sign, digits. Saturates; sets fits.
long long ParseInteger(const char* p, const char* end, bool& fits) {
    fits = true;
    while (p < end && IsNumberSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    long long v = 0;
    for (; p < end && IsDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL) {
            fits = false;
            v = 2147483648LL;
        }
    }
    v = negative ? -v : v;
    if (v > INT_MAX || v < INT_MIN)
        fits = false;
    return v;
}

const char* Begin(const Node* node) {
    return node ? node->value() : "";
}
const char* End(const Node* node) {
    return node ? node->value() + node->value_size() : "";
}

double ReadDouble(const Node* node) {
    double v;
    if (!ParseDecimal(Begin(node), End(node), v))
        OutOfRange(node);
    return v;
}

}  // namespace

void OpenTag(wxString& text, const char* name) {
    text += L'<';
    AppendAscii(text, name);
    text += L'>';
}

void CloseTag(wxString& text, const char* name) {
    text.append(L"</", 2);
    AppendAscii(text, name);
    text += L'>';
}

void OpenForm(wxString& text, const char* form) {
    AppendAscii(text, "<zorvform form = \"");
    AppendAscii(text, form);
    AppendAscii(text, "\">");
}

void CloseForm(wxString& text) {
    AppendAscii(text, "</zorvform>");
}

namespace {

// The scene's number-to-text rule (Tool::Math::FormatNumber), appended as it stands.
template <typename T>
void AppendNumber(wxString& text, const char* name, T value) {
    char buffer[Tool::Math::kNumberChars];
    const char* end = Tool::Math::FormatNumber(buffer, value);
    AppendValue(text, name, buffer, static_cast<size_t>(end - buffer));
}

}  // namespace

void AppendReal(wxString& text, const char* name, float value) {
    AppendNumber(text, name, value);
}

void AppendInt(wxString& text, const char* name, int value) {
    AppendNumber(text, name, value);
}

void AppendUnsigned(wxString& text, const char* name, unsigned int value) {
    AppendNumber(text, name, value);
}

void AppendFlag(wxString& text, const char* name, bool value) {
    AppendValue(text, name, value ? "1" : "0", 1);
}

void AppendString(wxString& text, const char* name, const wxString& value) {
    OpenTag(text, name);
    // The document is UTF-8; the string is kept as characters until the file is written.
    // Line feed, carriage return and tab go as character references: the reader joins the
    // document's lines, which would drop a raw line break, and a text of white space alone
    // would read as empty.
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '&')
            text.append(L"&amp;");
        else if (c == '<')
            text.append(L"&lt;");
        else if (c == '>')
            text.append(L"&gt;");
        else if (c == '\n')
            text.append(L"&#10;");
        else if (c == '\r')
            text.append(L"&#13;");
        else if (c == '\t')
            text.append(L"&#9;");
        else if (c == 0)
            // The parser ends the document at a NUL: such a file could never be opened.
            throw Error(kNulInText);
        else
            text += c;
    }
    CloseTag(text, name);
}

wxString WithoutUnstorable(const wxString& text) {
    wxString kept;
    kept.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        if (!IsUnstorable(*it))
            kept += *it;
    return kept;
}

wxString Description(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return _("there is not enough memory for this document");
    wxString text = wxString::FromUTF8(e.what());
    if (text.empty())
        text = wxString::From8BitData(e.what());
    return text;
}

Node* Values::Take() {
    if (!m_Node)
        throw Error(std::string("too few elements in ") + m_Block);
    Node* node = m_Node;
    m_Node = m_Node->next_sibling();
    return node;
}

float ReadReal(const Node* node) {
    const double v = ReadDouble(node);
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX)))
        OutOfRange(node);
    return static_cast<float>(v);
}

int ReadTruncated(const Node* node) {
    const double v = std::trunc(ReadDouble(node));
    if (v > static_cast<double>(INT_MAX) || v < static_cast<double>(INT_MIN))
        OutOfRange(node);
    return static_cast<int>(v);
}

unsigned char ReadChannel(const Node* node) {
    return static_cast<unsigned char>(static_cast<unsigned int>(ReadTruncated(node)) & 0xFFu);
}

int ReadInteger(const Node* node) {
    bool fits;
    const long long v = ParseInteger(Begin(node), End(node), fits);
    if (!fits)
        OutOfRange(node);
    return static_cast<int>(v);
}

bool ReadFlag(const Node* node) {
    bool fits;
    return ParseInteger(Begin(node), End(node), fits) != 0;
}

wxString ReadText(const Node* node) {
    if (!node || node->value_size() == 0)
        return wxString();
    // &#0; decodes to a NUL, which no document can carry back.
    if (std::memchr(node->value(), 0, node->value_size()))
        throw Error(kNulInText);
    return wxString::FromUTF8(node->value(), node->value_size());
}

bool IsNamed(const Node* node, const char* name) {
    return node && node->name_size() == std::strlen(name) &&
           std::memcmp(node->name(), name, node->name_size()) == 0;
}

Node* FirstChild(Node* node, const char* what) {
    Node* child = node ? node->first_node() : nullptr;
    if (!child)
        throw Error(std::string("missing ") + what);
    return child;
}

Node* NextSibling(Node* node, const char* what) {
    Node* next = node ? node->next_sibling() : nullptr;
    if (!next)
        throw Error(std::string("missing ") + what);
    return next;
}

}  // namespace Document
