// Command-line arguments as UTF-8 text (POSIX: argv's bytes; Windows reads its own command line).
#include <gtest/gtest.h>

#include "core/platform/arguments.hpp"

#ifndef _WIN32
TEST(PlatformArguments, KeepsUtf8ArgumentsAndMarksTheRest) {
    char program[] = "hub";
    char review[] = "--hub-review";
    char broken[] = "--capture-ui=\xFF.png";
    char empty[] = "";
    char* argv[] = {program, review, broken, empty, nullptr};
    const auto arguments = sorvel::platform::program_arguments(4, argv);
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0], "--hub-review");
    EXPECT_EQ(arguments[1], std::nullopt);
    EXPECT_EQ(arguments[2], "");
}
#endif
