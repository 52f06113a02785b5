// The news page's links: only an address that begins with "https://" exactly gets one.
#include <gtest/gtest.h>

#include "hub/news_page.hpp"

namespace sorvel::hub {
namespace {

TEST(NewsLink, OnlyForTheSecureSchemeInLowerCase) {
    const std::pair<std::string_view, bool> cases[] = {
        {"https://wrenmoor.example/news/1", true},
        {"https://", true},
        {"http://wrenmoor.example/news/1", false},
        {"HTTPS://wrenmoor.example/", false},
        {"Https://wrenmoor.example/", false},
        {"https:/", false},
        {"", false},
        {" https://wrenmoor.example/", false},
        {"ftp://wrenmoor.example/", false},
    };
    for (const auto& [url, linked] : cases) EXPECT_EQ(has_secure_address(url), linked) << url;
}

}  // namespace
}  // namespace sorvel::hub
