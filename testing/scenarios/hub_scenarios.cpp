// The hub's scenarios for review, never shipped: writes the studio files of a capture, or runs
// the hub's own frame update on a state that a click would reach and saves the window's image.
//   hub_scenarios fixture <folder> <midnight|light-compact|invalid|none>
//   hub_scenarios capture <scenario> <image path>   (the studio home from SORVEL_STUDIO_HOME)
#include <cstdio>
#include <string>
#include <vector>

#include "hub/run_hub.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/scenarios/projects_scenarios.hpp"
#include "testing/scenarios/scenarios.hpp"

int main(int argc, char** argv) {
    using namespace sorvel::hub;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "fixture") {
        fixtures::write_studio_fixture(arguments[1], arguments[2]);
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "capture") {
        auto ran = fixtures::run_scenario(arguments[1], arguments[2]);
        if (!ran) {
            std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: hub_scenarios fixture <folder> <variant> | capture <scenario> <png>\n"
                 "scenarios:");
    for (std::string_view name : fixtures::scenario_names) {
        std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    }
    for (std::string_view name : fixtures::projects_scenario_names) {
        std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    }
    for (std::string_view name : fixtures::layout_scenario_names) {
        std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    }
    std::fprintf(stderr, "\n");
    return 2;
}
