// The one-shot window capture of "--capture-ui=".
#include "hub/capture.hpp"

#include "core/platform/files.hpp"
#include "ui/image_file.hpp"

namespace sorvel::hub {

void drive_capture(HubApp& app, ui::Context& context) {
    if (!app.capture_path) return;
    if (const ui::RgbaImage* shot = context.screenshot()) {
        const std::string& path = *app.capture_path;
        // Failures to create the folder or to save the picture are not reported.
        // An empty parent is the current folder, which exists.
        if (auto parent = platform::parent_path(path); parent && !parent->empty()) {
            (void)platform::create_folders(*parent);
        }
        (void)ui::save_image(path, *shot);
        app.capture_path.reset();
        context.send_viewport_command(ui::ViewportCommand::close);
    } else if (!app.screenshot_requested && context.now() - app.started_at > capture_delay) {
        context.send_viewport_command(ui::ViewportCommand::screenshot);
        app.screenshot_requested = true;
    }
    context.request_repaint_after(capture_frame_interval);
}

}  // namespace sorvel::hub
