// Reading a scene document's XML: the object elements under its root, handed one at a time
// to the reader of the scene's objects.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "document/DocumentText.h"

namespace Document {

using ObjectReader = std::function<void(Node* element)>;

// Parses the document in buffer (size bytes followed by a NUL; parsed in place, so changed)
// and calls onObject for each object element under the root, in document order, each one
// alone (no sibling reachable from it). Throws Error for a document without root, with root
// children but no zorvform element, or nested deeper than the parser may descend, and the
// parser's own parse_error; whatever onObject throws passes through.
void ForEachObject(std::string& buffer, size_t size, const ObjectReader& onObject);

}  // namespace Document
