// The editor version rule as a scan over ASCII bytes (no locale, no number conversion).
#include "editors/version_rule.hpp"

namespace sorvel::editors {
namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_identifier_byte(char c) {
    return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

// One number of the core: non-empty ASCII digits, no leading zero unless it is "0".
bool is_core_number(std::string_view part) {
    if (part.empty() || (part.size() > 1 && part.front() == '0')) return false;
    for (const char c : part) {
        if (!is_ascii_digit(c)) return false;
    }
    return true;
}

bool is_core(std::string_view core) {
    const std::size_t first = core.find('.');
    if (first == std::string_view::npos) return false;
    const std::size_t second = core.find('.', first + 1);
    if (second == std::string_view::npos) return false;
    return is_core_number(core.substr(0, first)) &&
           is_core_number(core.substr(first + 1, second - first - 1)) &&
           is_core_number(core.substr(second + 1));  // a third '.' makes this part fail
}

// Non-empty identifiers of letters, digits and '-', separated by single dots.
bool is_pre_release(std::string_view pre) {
    std::size_t identifier_length = 0;
    for (const char c : pre) {
        if (c == '.') {
            if (identifier_length == 0) return false;
            identifier_length = 0;
        } else if (is_identifier_byte(c)) {
            ++identifier_length;
        } else {
            return false;
        }
    }
    return identifier_length > 0;
}

}  // namespace

bool check_editor_version(std::string_view version) {
    if (version.empty() || version.size() > max_version_length) return false;
    const std::size_t dash = version.find('-');
    if (dash == std::string_view::npos) return is_core(version);
    return is_core(version.substr(0, dash)) && is_pre_release(version.substr(dash + 1));
}

std::string_view channel_of_version(std::string_view version) {
    return version.find('-') == std::string_view::npos ? "stable" : "preview";
}

}  // namespace sorvel::editors
