// What a frame receives besides the toolkit's own input: the window's focus and the events that
// the framework delivers (screenshots asked for in an earlier frame).
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ui/image.hpp"

namespace sorvel::ui {

// The window's back buffer as drawn in the frame that asked for it: RGBA, top row first, alpha
// 255, in physical pixels.
struct ScreenshotEvent {
    RgbaImage image;
};

using InputEvent = std::variant<ScreenshotEvent>;

struct FrameInput {
    std::optional<bool> focused;  // none when the window system does not say
    std::vector<InputEvent> events;
};

// What a frame can ask of its window; carried out after the frame is drawn.
enum class ViewportCommand : std::uint8_t {
    screenshot,  // read the frame's image; it arrives as a ScreenshotEvent in the next frame
    close,       // close the window, which ends run()
};

// Roles reported to an accessibility layer. This toolkit has none: reports are accepted and
// dropped.
enum class WidgetRole : std::uint8_t { button, selectable };

}  // namespace sorvel::ui
