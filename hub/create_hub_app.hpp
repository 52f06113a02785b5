// Building the hub's state once the window exists, and releasing it at exit.
#pragma once

#include <span>
#include <string>

#include "hub/hub_app.hpp"
#include "hub/services.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

// Builds the state once the window exists, from the studio files and the command line (the
// arguments after the program's name). Never fails: unreadable files give defaults silently.
HubApp create_hub_app(ui::Context& context, std::span<const std::string> arguments,
                      HubServices services = studio_services());

// The hub's part of closing the program, whichever way it closes: what closing the settings
// window does (a pending preferences change is saved at once, unless in review mode).
void close_hub_app(HubApp& app);

// Releases the state at exit: a running job is dropped, which cancels it.
void drop_hub_app(HubApp& app);

}  // namespace sorvel::hub
