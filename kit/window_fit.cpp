// Floating windows kept inside the main window: size limits, a position moved back inside, and
// the user's size restored when the main window grows again.
#include "kit/window_fit.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace sorvel::studio_ui {
namespace {

// A user-sized window's sizes: the one the user gave it and the one set in the last frame.
struct KeptSize {
    ImVec2 wanted{0, 0};
    ImVec2 applied{0, 0};
};

ui::Id kept_size_id(std::string_view name) {
    return ui::Id::of(std::string("sorvel.studio.window-size.") + std::string(name));
}

ImVec2 clamp_size(ImVec2 size, ImVec2 min, ImVec2 max) {
    return {std::clamp(size.x, min.x, max.x), std::clamp(size.y, min.y, max.y)};
}

bool same(ImVec2 a, ImVec2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void fit_next_window(ui::Context& context, std::string_view name, const WindowLimits& limits) {
    const ImGuiViewport& area = *ImGui::GetMainViewport();
    const ImVec2 max{std::min(limits.max_size.x, area.WorkSize.x),
                     std::min(limits.max_size.y, area.WorkSize.y)};
    const ImVec2 min{std::min(limits.min_size.x, max.x), std::min(limits.min_size.y, max.y)};
    ImGui::SetNextWindowSizeConstraints(min, max);

    // Where the window is: as drawn last, else as saved, else unknown (first use).
    const std::string title(name);
    ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
    const ImGuiWindowSettings* saved =
        window ? nullptr : ImGui::FindWindowSettings(ImHashStr(title.c_str()));
    if (!window && !saved && !limits.user_sized && !limits.first_position) return;
    ImVec2 size = window  ? window->SizeFull
                  : saved ? ImVec2(saved->Size.x, saved->Size.y)
                          : limits.first_size;
    // The height the toolkit is about to give the window: content that grew in the last frame
    // (as when fonts were made anew) must not carry it past the area's bottom for a frame.
    if (window && limits.content_height) {
        size.y = std::clamp(ImGui::CalcWindowNextAutoFitSize(window).y, min.y, max.y);
    }
    if (limits.user_sized) {
        KeptSize& kept =
            context.data().get_or_insert_with<KeptSize>(kept_size_id(name), [size, &limits] {
                const bool known = size.x > 0 && size.y > 0;
                return KeptSize{.wanted = known ? size : limits.first_size, .applied = {}};
            });
        size = clamp_size(kept.wanted, min, max);
        if (!window || !same(window->SizeFull, size)) ImGui::SetNextWindowSize(size);
        kept.applied = size;
    }
    if (!window && !saved && !limits.first_position) return;  // checked from the next frame
    // A window that appears (or shows for the first time after the toolkit measured it) goes
    // to its place of appearing, the pivot taken with its size.
    const bool appearing = window && (!window->WasActive || window->Hidden);
    ImVec2 pos = window  ? window->Pos
                 : saved ? ImVec2(saved->Pos.x, saved->Pos.y)
                         : *limits.first_position;
    if (appearing && limits.appearing_position) {
        pos = {limits.appearing_position->x - limits.appearing_pivot.x * size.x,
               limits.appearing_position->y - limits.appearing_pivot.y * size.y};
    }
    const ImVec2 low = area.WorkPos;
    const ImVec2 high{area.WorkPos.x + std::max(area.WorkSize.x - size.x, 0.0f),
                      area.WorkPos.y + std::max(area.WorkSize.y - size.y, 0.0f)};
    const ImVec2 inside{std::clamp(pos.x, low.x, high.x), std::clamp(pos.y, low.y, high.y)};
    if (!window || appearing || !same(inside, window->Pos)) ImGui::SetNextWindowPos(inside);
}

void note_window_size(ui::Context& context, std::string_view name) {
    KeptSize* kept = context.data().get<KeptSize>(kept_size_id(name));
    const ImVec2 size = ImGui::GetCurrentWindow()->SizeFull;
    if (kept && !same(size, kept->applied)) kept->wanted = size;
}

}  // namespace sorvel::studio_ui
