// Windows command-line quoting, shared so that every platform can test it.
#include "core/platform/process.hpp"

namespace sorvel::platform {
namespace {

bool needs_quotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

void append_quoted(std::string& line, std::string_view argument) {
    if (!needs_quotes(argument)) {
        line += argument;
        return;
    }
    line.push_back('"');
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them: then each is doubled and the
        // quote itself escaped.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line.push_back(c);
    }
    line.append(backslashes * 2, '\\');  // they precede the closing quote
    line.push_back('"');
}

}  // namespace

std::string windows_command_line(std::string_view program, std::span<const std::string> arguments) {
    // The runtime reads the program's name up to the next quote, with no escapes; a Windows
    // path cannot hold a quote.
    std::string line = "\"";
    line += program;
    line.push_back('"');
    for (const std::string& argument : arguments) {
        line.push_back(' ');
        append_quoted(line, argument);
    }
    return line;
}

}  // namespace sorvel::platform
