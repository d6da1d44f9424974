// The two kinds of white space the document's text knows: the XML parser's, between and
// inside tags, and the C library's, which the number reading skips before a number.
#pragma once

namespace Document {

// White space as XML and the parser take it: space, tab, carriage return and line feed.
inline bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// White space that atof and strtol skip in the "C" locale (isspace): XML's, vertical tab and
// form feed.
inline bool IsNumberSpace(char c) {
    return IsXmlSpace(c) || c == '\v' || c == '\f';
}

}  // namespace Document
