// Whether two stored folder paths (project and installation roots) name the same root.
#pragma once

#include <string_view>

namespace sorvel::editors {

// Equality of two paths read as Windows paths, component by component. A path is an optional
// prefix (a drive `C:`, a share `\\server\share`, or a form that begins with two separators and
// `?` or `.`: `\\?\C:`, `\\?\UNC\server\share`, `\\?\name`, `\\.\device`), an optional root
// separator and components; `/` and `\` both separate, except after a prefix spelled exactly
// `\\?\`, which the system takes verbatim: there only `\` separates
// (core/platform/windows_path.hpp). Empty and `.` components do not count, except a `.` that begins
// a path without a root; `..` is an ordinary component. Only drive letters compare without case;
// `\\?\C:\a` and `C:\a` differ. Identical texts are equal at once. A pure function of the texts,
// the same on every platform.
bool same_windows_root(std::string_view a, std::string_view b);

// The rule of the platform the program runs on: same_windows_root on Windows; on POSIX only `/`
// separates and there are no prefixes (a `\` is an ordinary byte of a name), with the same
// treatment of empty, `.` and `..` components, and components compared byte for byte.
bool compare_roots(std::string_view a, std::string_view b);

}  // namespace sorvel::editors
