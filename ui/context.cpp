// The user-interface context: the toolkit's context and the framework's per-frame state.
#include "ui/context.hpp"

#include <imgui.h>

namespace sorvel::ui {

Context::Context() : imgui_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the framework loads and saves the state through its file layer
    io.LogFilename = nullptr;
    // Frames are drawn on demand: a blinking cursor would need a frame every half second.
    io.ConfigInputTextCursorBlink = false;
}

Context::~Context() {
    ImGui::DestroyContext(imgui_);
}

void Context::request_repaint_after(Clock::duration delay) {
    if (delay < Clock::duration::zero()) delay = Clock::duration::zero();
    const Clock::time_point at = now_ + delay;
    if (!repaint_at_ || at < *repaint_at_) repaint_at_ = at;
}

void Context::set_zoom(float zoom) {
    if (zoom > 0.0f && zoom != zoom_) {
        zoom_ = zoom;
        request_repaint();
    }
}

const RgbaImage* Context::screenshot() const {
    for (const InputEvent& event : input_.events) {
        if (const auto* shot = std::get_if<ScreenshotEvent>(&event)) return &shot->image;
    }
    return nullptr;
}

void Context::send_viewport_command(ViewportCommand command) {
    commands_.push_back(command);
}

void Context::begin_frame(Clock::time_point now, FrameInput input) {
    now_ = now;
    input_ = std::move(input);
    if (repaint_at_ && *repaint_at_ <= now) repaint_at_.reset();
}

std::vector<ViewportCommand> Context::take_viewport_commands() {
    return std::exchange(commands_, {});
}

}  // namespace sorvel::ui
