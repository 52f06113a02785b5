// Opening a web address: an address holding a NUL byte never reaches the opener.
#include <gtest/gtest.h>

#include "core/platform/browser.hpp"

namespace sorvel::test {
namespace {

TEST(OpenInBrowser, RefusesAnAddressHoldingANulByte) {
    using namespace std::string_view_literals;
    const auto opened = platform::open_in_browser("https://example.invalid/\0--help"sv);
    ASSERT_FALSE(opened);
    EXPECT_FALSE(opened.error().text.empty());
}

}  // namespace
}  // namespace sorvel::test
