// Where the framework keeps an application's persisted user-interface state, and the window's
// placement kept in it beside the toolkit's own sections.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sorvel::ui {

// "<roaming application-data folder>/<app name>/ui-state.ini"; none when the user's folder
// cannot be found or the name is empty.
std::optional<std::string> ui_state_file(std::string_view app_name);

// The window's place on the desktop in the window system's screen coordinates: the position of
// its inner area, its inner size, and whether it is maximised (position and size are then those
// it returns to).
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool operator==(const WindowPlacement&) const = default;
};

// A screen's work area (without task bars and docks), in screen coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The placement's section of the state file:
// "[Sorvel][Window]\nPos=<x>,<y>\nSize=<width>,<height>\nMaximized=<0 or 1>\n".
std::string window_placement_section(const WindowPlacement& placement);

// The placement in the state file's text: its section's "Pos" and "Size" lines (a size above 0,
// both needed) and "Maximized" (0 when missing); none when the section is missing or incomplete.
// The toolkit skips the section, which it does not know.
std::optional<WindowPlacement> read_window_placement(std::string_view state_text);

// The placement moved, and shrunk where it is larger, so that it lies whole on one screen: the
// one that holds the most of it, or the first (the primary) when it lies on none of them. Screens
// without an area are passed over; with none left it stays as it is.
WindowPlacement fit_to_screens(WindowPlacement placement, std::span<const ScreenArea> screens);

}  // namespace sorvel::ui
