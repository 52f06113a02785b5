// The hub program: its window options and its run.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "ui/app.hpp"

namespace sorvel::hub {

inline constexpr std::string_view hub_app_name = "Sorvel Editor Hub";

ui::WindowOptions hub_window_options();

// Runs the hub window until it closes; the framework's error when it cannot start.
[[nodiscard]] std::expected<void, std::string> run_hub(std::span<const std::string> arguments);

}  // namespace sorvel::hub
