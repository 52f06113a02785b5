// The hub's application state and the application object that the window framework drives.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>

#include "ui/app.hpp"

namespace sorvel::hub {

// The hub's state: owned by the application object, touched only on the window's thread.
struct HubApp {
    std::optional<std::string> capture_path;             // target of the one-shot window capture
    std::chrono::steady_clock::time_point started_at{};  // when the state was built
    bool screenshot_requested = false;  // the capture's screenshot has been asked for
};

// Builds the state once the window exists, from the command line (the arguments after the
// program's name).
HubApp create_hub_app(ui::Context& context, std::span<const std::string> arguments);

// One frame: draws the window from the state and drives the capture.
void update_hub_frame(HubApp& app, ui::Context& context);

// The application object: the frame update, every other operation the framework's default.
class HubWindow final : public ui::App {
public:
    explicit HubWindow(HubApp app) : app_(std::move(app)) {}
    void update(ui::Context& context) override { update_hub_frame(app_, context); }

private:
    HubApp app_;
};

}  // namespace sorvel::hub
