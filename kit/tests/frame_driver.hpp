// Drives toolkit frames without a window: a context with its fonts baked, one full-screen window
// per frame, and the mouse placed by the test.
#pragma once

#include <imgui.h>

#include <functional>

#include "ui/context.hpp"

namespace sorvel::studio_ui::test {

class FrameDriver {
public:
    ui::Context context;

    FrameDriver() {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {800, 600};
        io.DeltaTime = 1.0f / 60.0f;
    }

    // Bakes the fonts asked for so far (as the window loop does between frames).
    void bake_fonts() {
        ImGuiIO& io = ImGui::GetIO();
        context.fonts().note_pixels_per_point(1.0f, context.now());
        context.fonts().bake(*io.Fonts, io);
    }

    // One frame whose content `draw` adds inside a window covering the display.
    void frame(const std::function<void()>& draw) {
        if (context.fonts().bake_due(context.now())) bake_fonts();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("frame", nullptr, ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
        ImGui::Render();
    }

    void mouse_at(float x, float y) { ImGui::GetIO().MousePos = {x, y}; }
    void mouse_down(bool down) { ImGui::GetIO().MouseDown[0] = down; }

    // Whether any vertex of the last frame has exactly this colour.
    static bool drew_colour(ImU32 colour) {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l) {
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
                if (v.col == colour) return true;
            }
        }
        return false;
    }
};

}  // namespace sorvel::studio_ui::test
