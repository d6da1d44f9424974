// Whole files as bytes, for tests that compare what the program wrote or left in place.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <wx/string.h>

namespace TestFiles {

inline std::string Read(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Write(const wxString& path, const std::string& bytes) {
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

}  // namespace TestFiles
