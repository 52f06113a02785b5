// Drives the hub's frames without a window: a context whose fonts are baked between frames as
// the window loop does, a clock the test moves, and the window's focus chosen per frame.
#pragma once

#include <imgui.h>

#include <chrono>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub::fixtures {

class HubFrames {
public:
    using Clock = std::chrono::steady_clock;

    ui::Context context;
    Clock::time_point now = Clock::now();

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
        if (context.fonts().bake_due(context.now()) || !io.Fonts->IsBuilt()) {
            context.fonts().note_pixels_per_point(1.0f, context.now());
            context.fonts().bake(*io.Fonts, io);
        }
        ImGui::NewFrame();
        update_hub_frame(app, context);
        ImGui::Render();
        context.end_frame();
    }

    void advance(Clock::duration by) { now += by; }
};

}  // namespace sorvel::hub::fixtures
