// The hub's review scenarios: states behind a click, set on a hub built from the studio home's
// files in review mode, drawn by the hub's own frame update and captured.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "hub/hub_app.hpp"
#include "ui/app.hpp"

namespace sorvel::hub::fixtures {

inline constexpr std::string_view scenario_names[] = {"projects",
                                                      "versions",
                                                      "news",
                                                      "job",
                                                      "status",
                                                      "create-dialog",
                                                      "settings",
                                                      "settings-workflow",
                                                      "settings-projects",
                                                      "versions-empty",
                                                      "versions-two",
                                                      "versions-releases",
                                                      "versions-releases-end",
                                                      "versions-job"};

// Scenarios at another interface scale or window size: a scenario's name followed by "@" and a
// scale ("@1.6"), "@" and a window size in pixels ("@920x600"), or both.
inline constexpr std::string_view layout_scenario_names[] = {"projects-long@920x600",
                                                             "projects-long@920x600@1.6",
                                                             "projects-long@1.6",
                                                             "projects-long@0.8",
                                                             "status@920x600@1.6",
                                                             "status@1.6",
                                                             "settings@920x600",
                                                             "settings@920x600@1.6",
                                                             "settings@1.6",
                                                             "settings@0.8",
                                                             "create-two@920x600@1.6",
                                                             "create-two@1.6",
                                                             "projects-menu-last@920x600@1.6",
                                                             "projects-menu-last@1.6",
                                                             "projects-menu-last@0.8",
                                                             "versions-two@920x600@1.6",
                                                             "settings-workflow@920x600@1.6",
                                                             "settings-projects@920x600@1.6"};

// The news items of the scenarios' catalogue: a secure link, an unencrypted one, none.
studio::Catalog scenario_catalog();
// The editor versions page's catalogue: a release that is installed, one that is not, and one of
// project format 2.
studio::Catalog versions_catalog();

// Runs the hub window on the scenario's state until its capture is saved at `image_path`: on the
// steady clock, or on the time `driver` holds (which the hub's preferences reload reads as well).
[[nodiscard]] std::expected<void, std::string> run_scenario(
    std::string_view scenario, const std::string& image_path,
    const ui::FrameDriver* driver = nullptr);

}  // namespace sorvel::hub::fixtures
