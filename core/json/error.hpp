// Reading errors: a message and the byte offset it points at, and their "at line L column C" text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvel::json {

// A reading error. `offset` is the byte offset p of the error; an error raised by a rule that
// looks at no byte (missing or duplicate field, invalid type, length or value, unknown variant)
// starts unpositioned and takes the cursor of the innermost reader that owns it when that reader
// finishes its closing step.
struct Error {
    std::string message;
    std::size_t offset = 0;
    bool positioned = false;
};

struct LineColumn {
    std::size_t line = 1;
    std::size_t column = 0;
};

// Line is 1 plus the line feeds before `offset`; column is the number of bytes after the last
// of them (or `offset` itself when there is none). Computed only when an error is reported.
LineColumn line_column(std::string_view text, std::size_t offset);

// The error's text: "<message> at line <line> column <column>".
std::string error_text(std::string_view text, const Error& error);

}  // namespace sorvel::json
