// The hub's application state and its frame.
#include "hub/hub_app.hpp"

#include <imgui.h>

#include "hub/capture.hpp"
#include "hub/command_line.hpp"

namespace sorvel::hub {

namespace {

// The window's background, in the toolkit's window colour made opaque.
void fill_background() {
    ImVec4 colour = ImGui::GetStyleColorVec4(ImGuiCol_WindowBg);
    colour.w = 1.0f;
    ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, ImGui::GetIO().DisplaySize,
                                                  ImGui::ColorConvertFloat4ToU32(colour));
}

}  // namespace

HubApp create_hub_app(ui::Context& context, std::span<const std::string> arguments) {
    HubApp app;
    app.capture_path = find_capture_path(arguments);
    app.started_at = context.now();
    return app;
}

void update_hub_frame(HubApp& app, ui::Context& context) {
    fill_background();
    drive_capture(app, context);
}

}  // namespace sorvel::hub
