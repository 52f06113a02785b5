// The one-shot window capture of "--capture-ui=": a screenshot saved after the first second,
// then the window closes.
#pragma once

#include "hub/hub_app.hpp"

namespace sorvel::hub {

// How long after start-up the screenshot is asked for (strictly more than this must have passed).
inline constexpr std::chrono::seconds capture_delay{1};
// The frame interval while a capture is under way.
inline constexpr std::chrono::milliseconds capture_frame_interval{16};

// One frame's step of the capture; does nothing without a capture path. Folders and files that
// cannot be made are not reported: the window closes all the same.
void drive_capture(HubApp& app, ui::Context& context);

}  // namespace sorvel::hub
