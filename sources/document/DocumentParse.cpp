// The scene document's XML mechanics: a plain document read one object element at a time,
// any other checked for its nesting depth and parsed whole, each object element handed on
// alone either way, so that both ways accept and refuse the same documents.
#include "document/DocumentParse.h"

#include <cstring>
#include <memory>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "document/DocumentSplit.h"
#include "document/XmlChars.h"

namespace Document {

namespace {

// RapidXml descends one call level per nested element, so a deep enough document would
// overflow the stack; no scene document comes near this.
constexpr int kMaxNesting = 256;

// Skips to just past the first occurrence of end (or to the terminating NUL).
const char* SkipPast(const char* p, const char* end) {
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

// The deepest element nesting the parser would descend into, followed with the parser's
// own tokenising (names, quoted attribute values, comments, CDATA, processing instructions
// and DOCTYPE brackets), so that no quote or bracket can hide elements from the count.
// Scanning stops where the parser would report an error: it descends no further than that.
void CheckNesting(const char* p) {
    int depth = 0;
    while (*p) {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (*p == '/') {
            if (depth > 0)
                --depth;
            p = SkipPast(p, ">");
            continue;
        }
        if (*p == '?') {
            p = SkipPast(p + 1, "?>");
            continue;
        }
        if (*p == '!') {
            if (std::strncmp(p, "!--", 3) == 0) {
                p = SkipPast(p + 3, "-->");
            } else if (std::strncmp(p, "![CDATA[", 8) == 0) {
                p = SkipPast(p + 8, "]]>");
            } else if (std::strncmp(p, "!DOCTYPE", 8) == 0 && IsXmlSpace(p[8])) {
                p += 9;
                while (*p && *p != '>') {
                    if (*p == '[') {
                        int brackets = 1;
                        ++p;
                        while (*p && brackets > 0) {
                            if (*p == '[')
                                ++brackets;
                            if (*p == ']')
                                --brackets;
                            ++p;
                        }
                    } else {
                        ++p;
                    }
                }
                if (*p)
                    ++p;
            } else {
                p = SkipPast(p + 1, ">");
            }
            continue;
        }
        // A start tag: its name, then attributes name = "value".
        while (*p && !IsXmlSpace(*p) && *p != '/' && *p != '>' && *p != '?')
            ++p;
        for (;;) {
            while (IsXmlSpace(*p))
                ++p;
            if (!*p || *p == '/' || *p == '<' || *p == '>' || *p == '=' || *p == '?' || *p == '!')
                break;
            while (*p && !IsXmlSpace(*p) && *p != '/' && *p != '<' && *p != '>' && *p != '=' &&
                   *p != '?' && *p != '!')
                ++p;
            while (IsXmlSpace(*p))
                ++p;
            if (*p != '=')
                return;
            ++p;
            while (IsXmlSpace(*p))
                ++p;
            if (*p != '"' && *p != '\'')
                return;
            const char quote = *p++;
            while (*p && *p != quote)
                ++p;
            if (!*p)
                return;
            ++p;
        }
        if (*p == '>') {
            ++p;
            if (++depth > kMaxNesting)
                throw Error("document nested too deeply");
        } else if (*p == '/' && p[1] == '>') {
            p += 2;
        } else {
            return;
        }
    }
}

// The object elements of a parsed document.
void ReadWhole(rapidxml::xml_document<char>& doc, const ObjectReader& onObject) {
    Node* root = doc.first_node();
    if (!root)
        throw Error("no root element");
    Node* element = root->first_node("zorvform");
    if (!element) {
        // An empty scene is a root without children; anything else must hold objects.
        if (root->first_node())
            throw Error("no zorvform element");
        return;
    }
    // Each object element is read alone, moved out of the root into a node of its own as the
    // piecewise reading parses it: a reader that steps past the end of a malformed object
    // then finds nothing instead of the next object's elements, and both ways of reading
    // accept and refuse the same documents.
    rapidxml::xml_node<char> alone(rapidxml::node_document);
    while (element) {
        Node* next = element->next_sibling();
        root->remove_node(element);
        alone.append_node(element);
        onObject(element);
        alone.remove_node(element);
        element = next;
    }
}

// The objects of a plain document, one root child at a time: the parser builds the same
// nodes for each child alone as within the whole document, and only one object's nodes are
// held at once. Reads as ReadWhole does.
void ReadPieces(rapidxml::xml_document<char>& doc, std::string& buffer,
                const std::vector<Span>& children, const ObjectReader& onObject) {
    static const char kForm[] = "zorvform";
    constexpr size_t kFormLength = sizeof kForm - 1;
    bool found = false;
    for (const Span& span : children) {
        if (!found) {
            const char* element = buffer.data() + span.begin + 1;
            const char after = element[kFormLength];
            if (std::strncmp(element, kForm, kFormLength) != 0 ||
                !(after == '>' || after == '/' || IsXmlSpace(after)))
                continue;
            found = true;
        }
        // The child ends the text while it is parsed; the next child may start right there.
        const char saved = buffer[span.end];
        buffer[span.end] = '\0';
        doc.clear();
        doc.parse<0>(&buffer[span.begin]);
        onObject(doc.first_node());
        buffer[span.end] = saved;
    }
    doc.clear();
    if (!found && !children.empty())
        throw Error("no zorvform element");
}

}  // namespace

void ForEachObject(std::string& buffer, size_t size, const ObjectReader& onObject) {
    // The document's memory pool is large: keep it off the stack.
    auto doc = std::make_unique<rapidxml::xml_document<char>>();
    std::vector<Span> children;
    if (SplitPlain(buffer.data(), size, kMaxNesting, children)) {
        ReadPieces(*doc, buffer, children, onObject);
    } else {
        CheckNesting(buffer.data());
        doc->parse<0>(buffer.data());
        ReadWhole(*doc, onObject);
    }
}

}  // namespace Document
