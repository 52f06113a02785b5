// The main of window test programs: draws on the test run's display and keeps Mesa's leaks at
// exit out of the leak check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Read by AddressSanitizer at start-up (before main); unused in other builds.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

int main(int argc, char** argv) {
    // The programs that these tests start leave the leak check off as well.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    if (const char* file = std::getenv("SORVEL_TEST_DISPLAY_FILE")) {
        std::string number;
        std::ifstream(file) >> number;
        if (number.empty()) {
            std::fprintf(stderr, "no test display in %s\n", file);
            return 1;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
