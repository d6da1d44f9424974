// The scanner of plain scene documents. It accepts a strict subset of what the parser accepts
// with its default flags: names of letters, digits and _ : . -, attribute values without
// '&' or '<', text without numeric character references (whose errors the parser would
// report), so that nothing it accepts can parse differently in pieces or fail at all.
#include "document/DocumentSplit.h"

#include "document/XmlChars.h"

namespace Document {

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-';
}

class Scanner {
public:
    Scanner(const char* text, size_t maxDepth) : m_P(text), m_MaxDepth(maxDepth) {}

    bool Document(const char* end, std::vector<Span>& children) {
        const char* const start = m_P;
        if (static_cast<unsigned char>(m_P[0]) == 0xEF &&
            static_cast<unsigned char>(m_P[1]) == 0xBB &&
            static_cast<unsigned char>(m_P[2]) == 0xBF)
            m_P += 3;
        SkipSpace();
        // The declaration and processing instructions are skipped to their "?>".
        while (m_P[0] == '<' && m_P[1] == '?') {
            m_P += 2;
            while (!(m_P[0] == '?' && m_P[1] == '>')) {
                if (!*m_P)
                    return false;
                ++m_P;
            }
            m_P += 2;
            SkipSpace();
        }
        if (*m_P != '<')
            return false;
        ++m_P;
        bool empty = false;
        if (!StartTag(empty) || empty)
            return false;
        // The root holds elements only.
        for (;;) {
            SkipSpace();
            if (m_P[0] != '<')
                return false;
            if (m_P[1] == '/') {
                if (!EndTag())
                    return false;
                break;
            }
            const size_t begin = static_cast<size_t>(m_P - start);
            ++m_P;
            if (!StartTag(empty) || (!empty && !Content(2)))
                return false;
            children.push_back({begin, static_cast<size_t>(m_P - start)});
        }
        SkipSpace();
        return *m_P == '\0' && m_P == end;
    }

private:
    void SkipSpace() {
        while (IsXmlSpace(*m_P))
            ++m_P;
    }

    bool Name() {
        const char* s = m_P;
        while (IsNameChar(*m_P))
            ++m_P;
        return m_P != s;
    }

    // Just after '<': the name and attributes, through '>' or "/>".
    bool StartTag(bool& empty) {
        if (!Name())
            return false;
        if (!IsXmlSpace(*m_P) && *m_P != '>' && *m_P != '/')
            return false;
        for (;;) {
            SkipSpace();
            if (*m_P == '>') {
                ++m_P;
                empty = false;
                return true;
            }
            if (*m_P == '/') {
                if (m_P[1] != '>')
                    return false;
                m_P += 2;
                empty = true;
                return true;
            }
            if (!Name())
                return false;
            SkipSpace();
            if (*m_P != '=')
                return false;
            ++m_P;
            SkipSpace();
            const char quote = *m_P;
            if (quote != '"' && quote != '\'')
                return false;
            ++m_P;
            while (*m_P != quote) {
                if (!*m_P || *m_P == '&' || *m_P == '<')
                    return false;
                ++m_P;
            }
            ++m_P;
            // The next attribute, '>' or "/>" must follow; the parser also takes a name
            // right after the quote, and so does this loop.
        }
    }

    // At "</": the end tag through '>'.
    bool EndTag() {
        m_P += 2;
        while (IsNameChar(*m_P))
            ++m_P;
        SkipSpace();
        if (*m_P != '>')
            return false;
        ++m_P;
        return true;
    }

    // Just after a start tag at the given depth: text and elements through the end tag.
    bool Content(size_t depth) {
        if (depth > m_MaxDepth)
            return false;
        for (;;) {
            while (*m_P && *m_P != '<') {
                if (m_P[0] == '&' && m_P[1] == '#')
                    return false;
                ++m_P;
            }
            if (!*m_P)
                return false;
            if (m_P[1] == '/')
                return EndTag();
            ++m_P;
            bool empty = false;
            if (!StartTag(empty) || (!empty && !Content(depth + 1)))
                return false;
        }
    }

    const char* m_P;
    size_t m_MaxDepth;
};

}  // namespace

bool SplitPlain(const char* text, size_t size, size_t maxDepth, std::vector<Span>& children) {
    children.clear();
    Scanner scanner(text, maxDepth);
    if (scanner.Document(text + size, children))
        return true;
    children.clear();
    return false;
}

}  // namespace Document
