// One run of the delivery program: its parameters, the set-up that reads the request, and the
// one handler around everything after it that turns any failure into the error file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "worker/fetch.hpp"

namespace sorvel::worker {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1;        // the error file holds the message
inline constexpr int exit_setup_failure = 2;  // no error file was written

struct Invocation {
    std::string request;            // -Request: the job's request file
    std::string fixture_directory;  // -FixtureDirectory: tests only; copies instead of downloads
    // -StallMilliseconds: tests only; how long a download body may bring nothing.
    std::chrono::milliseconds stall_timeout = default_stall_timeout;
    // -HeaderMilliseconds: tests only; how long a request may wait for its response's headers.
    std::chrono::milliseconds header_timeout = default_header_timeout;
};

// The parameters `-Request PATH` (required), `-FixtureDirectory PATH`, `-StallMilliseconds COUNT`
// and `-HeaderMilliseconds COUNT` (counts in decimal digits, 1 to 2,147,483,647, like the
// script's [int]), each at most once, names matched without regard to case; none for anything else.
std::optional<Invocation> parse_arguments(std::span<const std::string_view> arguments);

// Runs the request and gives the exit code.
int run_delivery(const Invocation& invocation);

}  // namespace sorvel::worker
