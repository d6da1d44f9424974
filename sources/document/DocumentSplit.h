// Splitting a scene document into the elements under its root, so that the parser can build
// one object's nodes at a time: its nodes take about nine times the document's bytes, and a
// large scene's document would otherwise need them all at once.
#pragma once

#include <cstddef>
#include <vector>

namespace Document {

// One element under the root: [begin, end) of the text, from its '<' to past its last '>'.
struct Span {
    size_t begin, end;
};

// Finds the root's child elements of a document in the plain form that every saved document
// has: optional byte-order mark, declarations or processing instructions, one root element
// holding only elements (and white space between them), elements holding elements and text
// with no comments, CDATA, doctype, numeric character references or more than maxDepth
// levels. For such a document the parser builds for each span alone exactly the nodes it
// builds for it inside the whole document, and it cannot fail on any of them. Returns false
// for any other text (the caller then parses the document whole).
bool SplitPlain(const char* text, size_t size, size_t maxDepth, std::vector<Span>& children);

}  // namespace Document
