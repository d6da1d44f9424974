// Reading a file that the user named: only a regular file is read, the read never blocks, a
// file beyond the document size bound is refused before anything is allocated, and every
// failure names its real reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <wx/string.h>

namespace Document {

// The largest file Open reads: 1 GiB. A scene document of a million objects takes about
// 560 MB; opening holds several copies of the text and the parser's nodes besides, so a
// larger file would only end in exhausted memory after a long wait.
constexpr std::uint64_t kMaxDocumentBytes = std::uint64_t{1} << 30;

// Reads the whole file at path into bytes. Refuses, with reason set and without opening it,
// anything that is not a regular file (folder, named pipe, socket, device) and a file larger
// than maxBytes; opens without blocking and checks the opened file again. A file that ends
// before its stated size is refused with the sizes. Throws std::bad_alloc when the bytes do
// not fit in memory.
bool ReadRegularFile(const wxString& path, std::string& bytes, wxString& reason,
                     std::uint64_t maxBytes = kMaxDocumentBytes);

// How many bytes a FirstBytes look is given.
constexpr size_t kFirstBytes = 64 * 1024;
// A look at the first kFirstBytes bytes of a larger file before the rest is read: false
// stops the read there.
using FirstBytes = std::function<bool(const char* data, size_t size)>;
// ReadRegularFile, with the look at the first bytes of a file larger than kFirstBytes. When
// the look stops the read, the result is true and bytes hold only those first bytes (the
// look knows why it stopped); nothing of the size of the whole file has been allocated then.
bool ReadRegularFile(const wxString& path, std::string& bytes, wxString& reason,
                     std::uint64_t maxBytes, const FirstBytes& look);

}  // namespace Document
