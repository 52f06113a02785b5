// Floating windows kept inside the main window: size limits, a position moved back inside, and
// the window's own size restored when the main window grows again and kept in the saved state.
#include "kit/window_fit.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sorvel::studio_ui {
namespace {

// A user-sized window's sizes: its own (the one the user gave it, or its first size) and the one
// set in the last frame, which the main window's work area may have made smaller.
struct KeptSize {
    ImVec2 wanted{0, 0};
    ImVec2 applied{0, 0};
};

using WriteSettings = void (*)(ImGuiContext*, ImGuiSettingsHandler*, ImGuiTextBuffer*);

// The kept sizes of a context's user-sized windows, by window id, and the toolkit's writer of its
// window entries, which writes them in the saved state at their own sizes.
struct KeptSizes {
    std::map<ImGuiID, KeptSize> windows;
    WriteSettings write_windows = nullptr;
};

const ui::Id kept_sizes_id = ui::Id::of("sorvel.studio.window-sizes");

// The toolkit's writer of window entries with each user-sized window at its own size in place of
// the size fitted to the work area; the windows keep their fitted sizes.
void write_windows_at_own_size(ImGuiContext* toolkit, ImGuiSettingsHandler* handler,
                               ImGuiTextBuffer* out) {
    const KeptSizes& kept = *static_cast<const KeptSizes*>(handler->UserData);
    std::vector<std::pair<ImGuiWindow*, ImVec2>> fitted;
    for (const auto& [id, size] : kept.windows) {
        if (auto* window = static_cast<ImGuiWindow*>(toolkit->WindowsById.GetVoidPtr(id))) {
            fitted.emplace_back(window, std::exchange(window->SizeFull, size.wanted));
        }
    }
    kept.write_windows(toolkit, handler, out);
    for (const auto& [window, size] : fitted) window->SizeFull = size;
}

// The context's kept sizes; made on first use, when the toolkit's window entries start to be
// written through write_windows_at_own_size. They live in the context's temporary data, which
// ends after the toolkit's context, so the toolkit never writes through them once they are gone.
KeptSizes& kept_sizes(ui::Context& context) {
    return *context.data().get_or_insert_with<std::shared_ptr<KeptSizes>>(kept_sizes_id, [] {
        auto kept = std::make_shared<KeptSizes>();
        ImGuiSettingsHandler* handler = ImGui::FindSettingsHandler("Window");
        kept->write_windows = std::exchange(handler->WriteAllFn, write_windows_at_own_size);
        handler->UserData = kept.get();
        return kept;
    });
}

// The size in whole points, as the toolkit makes a constrained size.
ImVec2 clamp_size(ImVec2 size, ImVec2 min, ImVec2 max) {
    return {std::floor(std::clamp(size.x, min.x, max.x)),
            std::floor(std::clamp(size.y, min.y, max.y))};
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
        auto [entry, made] = kept_sizes(context).windows.try_emplace(ImHashStr(title.c_str()));
        KeptSize& kept = entry->second;
        if (made) kept.wanted = size.x > 0 && size.y > 0 ? size : limits.first_size;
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
    const std::string title(name);
    std::map<ImGuiID, KeptSize>& windows = kept_sizes(context).windows;
    const auto found = windows.find(ImHashStr(title.c_str()));
    if (found == windows.end()) return;
    // The toolkit changes the size set by fit_next_window only when the user resizes the window;
    // of a border dragged, only its axis becomes the window's own.
    KeptSize& kept = found->second;
    const ImVec2 size = ImGui::GetCurrentWindow()->SizeFull;
    if (size.x != kept.applied.x) kept.wanted.x = size.x;
    if (size.y != kept.applied.y) kept.wanted.y = size.y;
}

}  // namespace sorvel::studio_ui
