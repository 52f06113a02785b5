// Captures of review scenarios for pixel probes: the scenarios run one after the other on the
// test display, on the test's time, on a "midnight" studio home, and their images are kept by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/probe_colour.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/scenarios/scenarios.hpp"
#include "testing/window/stepped_time.hpp"

namespace sorvel::hub::fixtures {

class ScenarioShots {
public:
    // Captures each scenario; a scenario that does not run or saves no image fails the test.
    explicit ScenarioShots(std::span<const std::string_view> names) {
        fixtures::write_studio_fixture(scratch_.path("studio"), "midnight");
        environment_.set("SORVEL_STUDIO_HOME", scratch_.path("studio"));
        for (const std::string_view name : names) {
            const std::string file = std::string(name) + ".png";
            test::SteppedTime time;
            const ui::FrameDriver driver = time.driver();
            auto ran = run_scenario(name, scratch_.path(file), &driver);
            EXPECT_TRUE(ran) << (ran ? std::string() : ran.error());
            auto image = test::decode_image(scratch_.read(file));
            EXPECT_TRUE(image) << name;
            if (image) shots_.emplace(std::string(name), std::move(*image));
        }
    }

    bool has(std::string_view name) const { return shots_.find(name) != shots_.end(); }
    const ui::RgbaImage& image(std::string_view name) const { return shots_.find(name)->second; }
    std::uint32_t at(std::string_view name, std::uint32_t x, std::uint32_t y) const {
        return test::pixel_at(image(name), x, y);
    }

private:
    test::ScratchFolder scratch_;
    test::ScopedEnvironment environment_;
    std::map<std::string, ui::RgbaImage, std::less<>> shots_;
};

}  // namespace sorvel::hub::fixtures
