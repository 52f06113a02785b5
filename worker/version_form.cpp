// The version form, checked byte by byte.
#include "worker/version_form.hpp"

#include <cstddef>

namespace sorvel::worker {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_alphanumeric(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool is_version_form(std::string_view version) {
    std::size_t i = 0;
    for (int group = 0; group < 3; ++group) {
        if (group > 0) {
            if (i >= version.size() || version[i] != '.') return false;
            ++i;
        }
        const std::size_t start = i;
        while (i < version.size() && is_digit(version[i])) ++i;
        if (i == start) return false;
    }
    if (i == version.size()) return true;
    if (version[i] != '-') return false;
    ++i;
    // Groups of letters and digits, each separated from the next by one '.' or '-'.
    bool in_group = false;
    for (; i < version.size(); ++i) {
        const char c = version[i];
        if (is_alphanumeric(c)) {
            in_group = true;
        } else if ((c == '.' || c == '-') && in_group) {
            in_group = false;
        } else {
            return false;
        }
    }
    return in_group;
}

}  // namespace sorvel::worker
