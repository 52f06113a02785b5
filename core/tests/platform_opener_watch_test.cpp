// The opener watch: a non-zero exit is a failure with its target, a zero exit is none, and each
// ended opener is given once.
#include <gtest/gtest.h>

#include "core/platform/opener_watch.hpp"

namespace sorvel::test {
namespace {

#ifndef _WIN32
// An opener that has ended already (waited for here, so the watch's look needs no waiting).
platform::WatchedProcess ended(const char* program) {
    auto process = platform::WatchedProcess::start(program, {});
    EXPECT_TRUE(process.has_value());
    EXPECT_TRUE(process->wait().has_value());
    return std::move(*process);
}

TEST(OpenerWatch, NonZeroExitsAreFailuresWithTheirTargets) {
    platform::OpenerWatch watch;
    EXPECT_FALSE(watch.watching());
    watch.watch("/p/a", ended("/bin/false"));
    watch.watch("https://example.invalid/", ended("/bin/true"));
    watch.watch("/p/b", ended("/bin/false"));
    EXPECT_TRUE(watch.watching());
    EXPECT_EQ(watch.take_failures(),
              (std::vector<platform::OpenerWatch::Failure>{{"/p/a", 1}, {"/p/b", 1}}));
    EXPECT_FALSE(watch.watching());
    EXPECT_TRUE(watch.take_failures().empty());
}
#endif

}  // namespace
}  // namespace sorvel::test
