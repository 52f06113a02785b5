// Drives the hub's frames without a window: a context whose fonts are baked between frames as
// the window loop does, a clock the test moves, the window's focus chosen per frame, the mouse
// placed and clicked by the test, and a window size in pixels that the context's zoom turns into
// the display's size in points as the window loop does.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <functional>
#include <optional>

#include "hub/hub_app.hpp"
#include "hub/update_frame.hpp"
#include "ui/context.hpp"

namespace sorvel::hub::fixtures {

class HubFrames {
public:
    using Clock = std::chrono::steady_clock;

    ui::Context context;
    Clock::time_point now = Clock::now();
    ImVec2 window_pixels{1180, 760};  // the window's inner size
    // Runs in each frame before the hub's update, inside the toolkit's frame.
    std::function<void()> before_update;

    HubFrames() {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1180, 760};
        io.DeltaTime = 1.0f / 60.0f;
        context.set_now(now);
    }

    // One frame at the current time with the window's focus.
    void frame(HubApp& app, bool focused = false) {
        context.begin_frame(now, ui::FrameInput{.focused = focused, .events = {}});
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {window_pixels.x / context.zoom(), window_pixels.y / context.zoom()};
        if (context.fonts().bake_due(context.now()) || !io.Fonts->IsBuilt()) {
            context.fonts().note_pixels_per_point(1.0f, context.now());
            context.fonts().bake(*io.Fonts, io);
        }
        ImGui::NewFrame();
        if (before_update) before_update();
        update_hub_frame(app, context);
        ImGui::Render();
        context.end_frame();
    }

    void advance(Clock::duration by) { now += by; }

    // One frame 16 ms after the last, with the mouse at (x, y) and its button held or not; the
    // item under the mouse (0 for none).
    ImGuiID frame_with_mouse(HubApp& app, float x, float y, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {x, y};
        io.MouseDown[0] = down;
        advance(std::chrono::milliseconds(16));
        frame(app);
        return ImGui::GetCurrentContext()->HoveredId;
    }

    // The first height, from `top` down to `bottom` in steps of `step`, at which the mouse at `x`
    // is over the item `id`, or over any item (enabled or not) for 0.
    std::optional<float> find_item(HubApp& app, float x, float top, float bottom, ImGuiID id = 0,
                                   float step = 4) {
        for (float y = top; y <= bottom; y += step) {
            const ImGuiID hovered = frame_with_mouse(app, x, y, false);
            if (hovered != 0 && (id == 0 || hovered == id)) return y;
        }
        return std::nullopt;
    }

    // The rectangle that the item `id` of `window` takes in the next frame, drawn or clipped
    // away, or none when that frame adds no such item. The toolkit's navigation keeps the
    // rectangle of the item it names, so the probe names the item for one frame.
    std::optional<ImRect> item_rect(HubApp& app, ImGuiWindow* window, ImGuiID id) {
        ImGuiContext& g = *ImGui::GetCurrentContext();
        ImGuiWindow* const nav_window = g.NavWindow;
        g.NavWindow = window;
        g.NavId = id;
        g.NavLayer = ImGuiNavLayer_Main;
        frame(app);
        std::optional<ImRect> rect;
        if (g.NavIdIsAlive) {
            rect = window->NavRectRel[ImGuiNavLayer_Main];
            rect->Translate(window->DC.CursorStartPos);
        }
        g.NavId = 0;
        g.NavWindow = nav_window;
        return rect;
    }

    // A press and release of the mouse button at (x, y).
    void click(HubApp& app, float x, float y) {
        frame_with_mouse(app, x, y, false);
        frame_with_mouse(app, x, y, true);
        frame_with_mouse(app, x, y, false);
    }
};

}  // namespace sorvel::hub::fixtures
