// Comparing documents: the element path at the first difference and the actual document
// written beside the test's name.
#include "DocumentCompare.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "TestOutput.h"

namespace {

// The elements open at offset `end` of text, each with its position among the siblings of
// the same name, outermost first.
std::string ElementPath(const std::string& text, size_t end) {
    struct Open {
        std::string name;
        int index;
        std::map<std::string, int> children;
    };
    // This entry collects the top-level elements' counts and is never popped, so stack.back()
    // stays valid even when the text has stray closing tags.
    std::vector<Open> stack(1);  // the document itself
    size_t p = 0;
    while (p < end) {
        if (text[p] != '<') {
            ++p;
            continue;
        }
        const size_t close = text.find('>', p);
        // A tag whose '>' is at or beyond end is not counted: a difference inside a tag is
        // reported under the element around it.
        if (close == std::string::npos || close >= end)
            break;
        if (text[p + 1] == '/') {
            if (stack.size() > 1)
                stack.pop_back();
        } else if (text[p + 1] != '?' && text[p + 1] != '!') {
            size_t n = p + 1;
            while (n < close && text[n] != ' ' && text[n] != '/' && text[n] != '\t')
                ++n;
            const std::string name = text.substr(p + 1, n - p - 1);
            // A new name starts at 0 in the map, so the first sibling gets 1. In "<a><b/><b>x"
            // with end at the x, the closed b takes 1 and the open one 2, giving "a/b[2]".
            const int index = ++stack.back().children[name];
            // A self-closing element counts among its siblings but holds nothing, so it is not
            // left open.
            if (text[close - 1] != '/')
                stack.push_back({name, index, {}});
        }
        p = close + 1;
    }
    std::string path;
    for (size_t i = 1; i < stack.size(); ++i) {
        if (!path.empty())
            path += '/';
        path += stack[i].name;
        if (stack[i].index > 1)
            path += "[" + std::to_string(stack[i].index) + "]";
    }
    return path.empty() ? std::string("(outside every element)") : path;
}

// Shows up to 80 bytes, starting at most 30 before at: for at = 100 it is bytes 70 to 149, with
// dots on each side where text was cut off.
std::string Around(const std::string& text, size_t at) {
    const size_t from = at > 30 ? at - 30 : 0;
    std::string shown =
        text.substr(from, std::min<size_t>(80, text.size() - std::min(from, text.size())));
    return (from > 0 ? "..." : "") + shown + (from + 80 < text.size() ? "..." : "");
}

// The actual document in ActualDocumentPath(); the path, or an empty one when it could not
// be written.
std::string WriteActual(const std::string& actual) {
    if (!TestOutput::MakeFolder())
        return std::string();
    const std::string path = ActualDocumentPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    // Binary mode above keeps line ends as they are, so the reported offset fits the file too.
    const bool written = std::fwrite(actual.data(), 1, actual.size(), f) == actual.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
    return std::fclose(f) == 0 && written ? path : std::string();
}

}  // namespace

std::string ActualDocumentPath() {
    return TestOutput::PathFor(".xml");
}

::testing::AssertionResult SameDocument(const std::string& expected, const std::string& actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // With both ends given, the search stops at the shorter text: if one is the beginning of the
    // other, at is the shorter length.
    const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    const size_t at = static_cast<size_t>(diff.first - expected.begin());
    const std::string file = WriteActual(actual);
    return ::testing::AssertionFailure()
           << "the documents differ first at byte " << at << ", in element "
           << ElementPath(actual, at) << "\n  expected: " << Around(expected, at)
           << "\n  actual:   " << Around(actual, at) << "\n  (" << expected.size()
           << " bytes expected, " << actual.size() << " actual; "
           << (file.empty() ? std::string("the actual document could not be written")
                            : "the actual document is in " + file)
           << ")";
}

::testing::AssertionResult SameDocument(const std::string& expected, const wxString& actual) {
    // Converted to UTF-8 so that offsets and sizes count bytes, as in the other overload.
    return SameDocument(expected, std::string(actual.utf8_str()));
}
