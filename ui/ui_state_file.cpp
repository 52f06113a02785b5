// Where the framework keeps an application's persisted user-interface state, and the window
// placement's section in it.
#include "ui/ui_state_file.hpp"

#include <algorithm>
#include <charconv>

#include "core/platform/files.hpp"
#include "core/platform/user_folders.hpp"

namespace sorvel::ui {
namespace {

// Turns a window placement into a text section, reads it back, and moves it onto a screen that is
// present. The text travels inside the toolkit's own state: the window loop appends the written
// section on saving, and on loading passes the whole text to the reader, then the result to the
// fitting step. Nothing here keeps state between calls.
constexpr std::string_view placement_header = "[Sorvel][Window]";

// "<a>,<b>" as two whole numbers, nothing else.
bool read_pair(std::string_view text, int& a, int& b) {
    const char* end = text.data() + text.size();
    auto [after_a, error_a] = std::from_chars(text.data(), end, a);
    // The end check must come before the dereference: for "12" parsing stops at the end of the
    // view, where there is no character to read.
    if (error_a != std::errc{} || after_a == end || *after_a != ',') return false;
    auto [after_b, error_b] = std::from_chars(after_a + 1, end, b);
    return error_b == std::errc{} && after_b == end;
}

// How much of the placement lies on the screen (as an area).
long long overlap(const WindowPlacement& placement, const ScreenArea& screen) {
    const long long width =
        std::min<long long>(placement.x + placement.width, screen.x + screen.width) -
        std::max(placement.x, screen.x);
    const long long height =
        std::min<long long>(placement.y + placement.height, screen.y + screen.height) -
        std::max(placement.y, screen.y);
    // Both signs are tested because two negative extents, from a screen that is apart in x and in
    // y, would multiply to a positive area: -100 by -50 gives 5000.
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::optional<std::string> ui_state_file(std::string_view app_name) {
    if (app_name.empty()) return std::nullopt;
    auto folder = platform::roaming_app_data_folder();
    if (!folder) return std::nullopt;
    return platform::join_path(platform::join_path(*folder, app_name), "ui-state.ini");
}

std::string window_placement_section(const WindowPlacement& placement) {
    return std::string(placement_header) + "\nPos=" + std::to_string(placement.x) + "," +
           std::to_string(placement.y) + "\nSize=" + std::to_string(placement.width) + "," +
           std::to_string(placement.height) + "\nMaximized=" + (placement.maximized ? "1" : "0") +
           "\n";
}

std::optional<WindowPlacement> read_window_placement(std::string_view state_text) {
    WindowPlacement placement;
    bool inside = false, has_position = false, has_size = false;
    while (!state_text.empty()) {
        const std::size_t end = state_text.find('\n');
        std::string_view line = state_text.substr(0, end);
        // A last line without a newline empties the text and so ends the loop; npos + 1 would wrap
        // to 0 and read the same line forever.
        state_text =
            end == std::string_view::npos ? std::string_view{} : state_text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with('[')) {
            inside = line == placement_header;
        } else if (!inside) {
            // The toolkit's own window sections hold "Pos=" and "Size=" lines too, so lines
            // outside this section must not count.
            continue;
        } else if (line.starts_with("Pos=")) {
            has_position = read_pair(line.substr(4), placement.x, placement.y);
        } else if (line.starts_with("Size=")) {
            // With repeated lines the last one decides, even when it is malformed.
            has_size = read_pair(line.substr(5), placement.width, placement.height) &&
                       placement.width > 0 && placement.height > 0;
        } else if (line.starts_with("Maximized=")) {
            placement.maximized = line.substr(10) == "1";
        }
    }
    if (!has_position || !has_size) return std::nullopt;
    return placement;
}

WindowPlacement fit_to_screens(WindowPlacement placement, std::span<const ScreenArea> screens) {
    const ScreenArea* chosen = nullptr;
    long long most = 0;
    for (const ScreenArea& screen : screens) {
        if (screen.width <= 0 || screen.height <= 0) continue;
        if (!chosen) chosen = &screen;
        // Strictly greater, so a tie keeps the earlier screen and no overlap keeps the first
        // usable one.
        if (const long long shared = overlap(placement, screen); shared > most) {
            most = shared;
            chosen = &screen;
        }
    }
    if (!chosen) return placement;
    // Shrinking comes first so that clamp's upper bound is not below its lower one. On a screen
    // from 0 to 1920, x 1800 with width 800 becomes 1120.
    placement.width = std::min(placement.width, chosen->width);
    placement.height = std::min(placement.height, chosen->height);
    placement.x = std::clamp(placement.x, chosen->x, chosen->x + chosen->width - placement.width);
    placement.y = std::clamp(placement.y, chosen->y, chosen->y + chosen->height - placement.height);
    return placement;
}

}  // namespace sorvel::ui
