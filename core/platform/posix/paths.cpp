// Path splitting on POSIX: `/` separates, a leading `/` is the root, there is no prefix.
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/platform/files.hpp"
#include "core/platform/posix/internal.hpp"

namespace sorvel::platform {

// Works on path text alone, except that a relative path is completed with the working folder;
// links are not resolved and ".." stays a component.
char preferred_separator() {
    return '/';
}

bool is_separator(char c) {
    return c == '/';
}

PathParts split_path(std::string_view path) {
    PathParts parts;
    parts.has_root = !path.empty() && path.front() == '/';
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        // Only a "." at the very start is kept: "./a//b/." gives ".", "a" and "b", while "/./a"
        // gives only "a", with has_root set.
        const bool leading_dot = start == 0 && component == ".";
        if (!component.empty() && (component != "." || leading_dot)) {
            parts.components.push_back(component);
        }
        start = end + 1;
    }
    return parts;
}

bool same_prefix(std::string_view a, std::string_view b) {
    return a == b;
}

OsResult<std::string> absolute_path(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    // Given a null buffer and size 0, getcwd allocates the result with malloc, so free must
    // release it.
    std::unique_ptr<char, decltype(&std::free)> current(getcwd(nullptr, 0), &std::free);
    if (!current) return posix::fail();
    return join_path(current.get(), path);
}

}  // namespace sorvel::platform
