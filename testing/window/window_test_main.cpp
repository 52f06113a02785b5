// The main of window test programs: draws on the test run's display and keeps Mesa's leaks at
// exit out of the leak check.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/platform/environment.hpp"

// Read by AddressSanitizer at start-up (before main); unused in other builds.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    using namespace sorvel::platform;
    // The programs that these tests start leave the leak check off as well.
    if (!environment_variable("ASAN_OPTIONS")) {
        (void)set_environment_variable("ASAN_OPTIONS", "detect_leaks=0");
    }
    if (auto file = environment_variable("SORVEL_TEST_DISPLAY_FILE")) {
        std::string number;
        std::ifstream(*file) >> number;
        if (number.empty()) {
            std::fprintf(stderr, "no test display in %s\n", file->c_str());
            return 1;
        }
        (void)set_environment_variable("DISPLAY", ":" + number);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
