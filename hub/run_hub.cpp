// The hub program: its window options and its run.
#include "hub/run_hub.hpp"

#include "hub/create_hub_app.hpp"
#include "hub/hub_window.hpp"

namespace sorvel::hub {

// Starts the hub through the framework's run call. The window is built in a callback, since the
// app needs the context that the framework passes in.
ui::WindowOptions hub_window_options() {
    return {.app_name = std::string(hub_app_name),
            .width = 1180.0f,
            .height = 760.0f,
            .min_width = 920.0f,
            .min_height = 600.0f};
}

std::expected<void, std::string> run_hub(std::span<const std::string> arguments) {
    // The lambda keeps a view of the arguments, not copies, so the caller's strings must outlive
    // the callback.
    return ui::run(hub_window_options(), [arguments](ui::Context& context) {
        return std::make_unique<HubWindow>(create_hub_app(context, arguments));
    });
}

}  // namespace sorvel::hub
