// Root comparison: the Windows path grammar as a pure function, and the platform's rule.
#include "editors/roots.hpp"

#include "core/platform/files.hpp"
#include "core/platform/windows_path.hpp"

namespace sorvel::editors {

bool same_windows_root(std::string_view a, std::string_view b) {
    if (a == b) return true;
    using platform::WindowsPrefixKind;
    const platform::WindowsPath pa = platform::parse_windows_path(a);
    const platform::WindowsPath pb = platform::parse_windows_path(b);
    // Every prefix but a drive stands for a root.
    const auto has_root = [](const platform::WindowsPath& p) {
        return p.root_separator ||
               (p.kind != WindowsPrefixKind::none && p.kind != WindowsPrefixKind::disk);
    };
    if (!platform::same_windows_prefix(pa, pb) || has_root(pa) != has_root(pb)) return false;
    // A `.` is kept at the start of a path without a root.
    platform::WindowsComponents ca(pa, !has_root(pa));
    platform::WindowsComponents cb(pb, !has_root(pb));
    std::string_view xa;
    std::string_view xb;
    for (;;) {
        const bool more_a = ca.next(xa);
        const bool more_b = cb.next(xb);
        if (more_a != more_b) return false;
        if (!more_a) return true;
        if (xa != xb) return false;
    }
}

bool compare_roots(std::string_view a, std::string_view b) {
#ifdef _WIN32
    return same_windows_root(a, b);
#else
    // The platform's own path splitting is the POSIX rule.
    return platform::same_path(a, b);
#endif
}

}  // namespace sorvel::editors
