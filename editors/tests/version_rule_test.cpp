// The editor version rule and the channel of a version, as one table.
#include <gtest/gtest.h>

#include <string>

#include "editors/version_rule.hpp"

namespace sorvel::editors {
namespace {

struct VersionCase {
    std::string text;
    bool valid;
};

// A valid text of exactly `length` bytes: "1.0.0-" and a pre-release of letters.
std::string version_of_length(std::size_t length) {
    return "1.0.0-" + std::string(length - 6, 'a');
}

TEST(VersionRule, AcceptsExactlyTheVersionForm) {
    const VersionCase cases[] = {
        {"0.0.0", true},
        {"1.2.3", true},
        {"10.20.30", true},
        {"0.2.0-preview.4", true},
        {"1.0.0-rc-1", true},
        {"1.0.0-alpha.01", true},
        {"1.0.0--", true},
        {"1.0.0-0.a-b.C", true},
        {"18446744073709551616.0.0", true},  // beyond 64 bits: the rule counts no values
        {version_of_length(79), true},
        {version_of_length(80), false},
        {"", false},
        {"1.2", false},
        {"1.2.3.4", false},
        {"01.2.3", false},
        {"1.2.03", false},
        {"1.02.0", false},
        {"1..3", false},
        {".1.2", false},
        {"1.2.", false},
        {"1.2.3-", false},
        {"1.2.3-alpha.", false},
        {"1.2.3-.alpha", false},
        {"1.2.3-alpha..1", false},
        {"1.2.3+build", false},
        {"1.2.3-beta+1", false},
        {"1.2.3-beta_1", false},
        {"v1.2.3", false},
        {"1.2 .3", false},
        {" 1.2.3", false},
        {"1.2.3 ", false},
        {"1.-2.3", false},
        {"1.2.3-b\xC3\xA9ta", false},
        {"1.\xD9\xA2.3", false},      // ARABIC-INDIC DIGIT TWO
        {"1.2.\xEF\xBC\x93", false},  // FULLWIDTH DIGIT THREE
        {std::string("1.2.3\0", 6), false},
        {std::string("1.2.3-a\0", 8), false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(check_editor_version(c.text), c.valid) << '"' << c.text << '"';
    }
}

TEST(VersionRule, ChannelFollowsThePreReleasePart) {
    EXPECT_EQ(channel_of_version("2.0.0"), "stable");
    EXPECT_EQ(channel_of_version("2.0.0-beta.1"), "preview");
}

}  // namespace
}  // namespace sorvel::editors
