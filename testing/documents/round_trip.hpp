// The round-trip property of the writers, shared by the tests and the fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "core/json/document.hpp"

namespace sorvel::test {

// `text` without the whitespace outside its strings.
inline std::string without_layout(std::string_view text) {
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[++i]);
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
            out.push_back(c);
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// Empty when, in both layouts, `value` written and read back is equal to it and writes the same
// bytes again, and the two layouts differ only in whitespace outside strings; otherwise what
// failed. A float that is not finite is written as null and cannot be read back.
template <class T>
std::string round_trip_fault(const T& value) {
    std::string texts[2];
    for (const json::Layout layout : {json::Layout::indented, json::Layout::compact}) {
        std::string& text = texts[static_cast<int>(layout)];
        text = json::write_document(value, layout);
        auto back = json::parse_document<T>(text);
        if (!back) return "written text does not read: " + back.error() + "\n" + text;
        if (!(*back == value)) return "read back a different value from\n" + text;
        std::string again = json::write_document(*back, layout);
        if (again != text) return "written again differently:\n" + text + "\n" + again;
    }
    if (without_layout(texts[0]) != texts[1]) {
        return "layouts differ beyond whitespace:\n" + texts[0] + "\n" + texts[1];
    }
    return {};
}

}  // namespace sorvel::test
