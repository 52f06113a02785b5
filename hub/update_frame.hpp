// One frame of the hub, and the steps of a frame that take in what happened outside the window,
// one function each.
#pragma once

#include <chrono>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

// One frame: picks up focus, the job's outcome and a changed preferences file, draws the window,
// carries out the create-project confirmation and drives the capture.
void update_hub_frame(HubApp& app, ui::Context& context);

// The window's focus in this frame: on regaining it (the first focused frame counts) the library
// is read again and installations are scanned, unless in review mode.
void take_focus(HubApp& app, bool focused);

// Polls the running job once without waiting; an outcome ends the job and reaches the status line.
void take_delivery_outcome(HubApp& app);

// The openings of folders and web pages that failed reach the status line (the last one shows);
// a frame is asked for at once when one did, and every opener_look_interval while an opener runs.
void take_opener_failures(HubApp& app, ui::Context& context);
inline constexpr std::chrono::milliseconds opener_look_interval{100};

// Unless in review mode, reloads and applies a changed preferences file (at most once a second,
// not while the settings window is open).
void reload_changed_preferences(HubApp& app, ui::Context& context);

}  // namespace sorvel::hub
