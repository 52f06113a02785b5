# Writes a C++ source that holds the bytes of IN as sorvel::data::SYMBOL.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUT}"
"#include <string_view>\n"
"namespace sorvel::data {\n"
"namespace { constexpr char ${SYMBOL}_bytes[] = {${bytes} '\\0'}; }\n"
"extern const std::string_view ${SYMBOL};\n"
"const std::string_view ${SYMBOL}{${SYMBOL}_bytes, ${size}};\n"
"}\n")
