// Keeps floating windows whole inside the main window at every size and zoom.
#pragma once

#include <imgui.h>

#include <cfloat>
#include <optional>
#include <string_view>

#include "ui/context.hpp"

namespace sorvel::studio_ui {

// Outer sizes of a floating window in points (title bar and padding included). The main
// window's work area lowers both limits where it is smaller.
struct WindowLimits {
    ImVec2 min_size{0, 0};
    ImVec2 max_size{FLT_MAX, FLT_MAX};
    // Whether the window's size is the user's (kept and restored here) rather than fitted to its
    // content by the toolkit every frame.
    bool user_sized = false;
    // Whether the toolkit fits the window's height to its content every frame (which it does
    // from the content of the frame before).
    bool content_height = false;
    ImVec2 first_size{0, 0};  // a user-sized window's size before it has one
    // The top-left corner before the window has one, moved inside the work area.
    std::optional<ImVec2> first_position;
    // Where the window goes each time it appears: the point of the window at `appearing_pivot`
    // (0 to 1 of its size) goes there, moved inside the work area.
    std::optional<ImVec2> appearing_position;
    ImVec2 appearing_pivot{0, 0};
};

// Call before ImGui::Begin of the window `name`. Constrains its size to `limits` within the main
// window's work area and, when any part of it lies outside that area (also a position read from
// the saved state), moves it back inside. A user-sized window keeps its own size (the one the
// user gave it, else the saved one, else `first_size`) in the context's temporary data: the work
// area may make it smaller for a while, and it gets its own size back once the area allows it
// again. The toolkit's saved state holds the own size, never the size fitted to the area.
void fit_next_window(ui::Context& context, std::string_view name, const WindowLimits& limits);

// Call right after ImGui::Begin of a user-sized window fitted with fit_next_window: a size the
// user gave it in this frame becomes its own size, across and down separately (a border dragged
// changes one of them).
void note_window_size(ui::Context& context, std::string_view name);

}  // namespace sorvel::studio_ui
