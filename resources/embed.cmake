# Writes the bytes of INPUT as the C++ array NAME (and NAME_size) into OUTPUT.
# Run by the build: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed.cmake
file(READ ${INPUT} _hex HEX)
file(SIZE ${INPUT} _size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
# CMake's regular expressions have no {n}: spell out sixteen bytes a line.
string(REPEAT "0x..," 16 _line)
string(REGEX REPLACE "(${_line})" "\\1\n    " _bytes "${_bytes}")
get_filename_component(_base ${INPUT} NAME)
file(WRITE ${OUTPUT}.tmp
"// Generated at build time from ${_base}; do not edit.\n#include <cstddef>\n\n"
"extern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_size;\n"
"const unsigned char ${NAME}[] = {\n    ${_bytes}0x00};\n"
"// The trailing zero is not part of the data: it lets text resources be read as C strings.\n"
"const std::size_t ${NAME}_size = ${_size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
