// The table of delivery cases that both the native delivery program and the shipped script run:
// what each case serves from the loopback release service, what the job asks for, and what both
// programs must write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/release/delivery_job.hpp"
#include "testing/release/https_server.hpp"
#include "testing/release/zip_writer.hpp"

namespace sorvel::worker::testing {

// A difference that comes only from the platform, allowed where a case names it.
enum class Allowed : std::uint8_t {
    nothing,
    // A failure outside the script's message table (TLS trust, the network, a damaged archive)
    // carries .NET's own text in the script and the native libraries' text in the worker: both
    // must fail with some text, and leave the same files otherwise.
    system_message,
    // PowerShell 7 or .NET behave in a way of their own that the native program does not copy
    // (each such case says why): each program's error is pinned, `error` the script's and
    // `worker_error` the worker's (empty for success).
    platform_behaviour,
};

// The job a case asks for, and what the installation folder holds before it runs.
struct JobSetup {
    std::string action = "install";
    std::string url;
    std::optional<std::string> version = "1.2.3";
    // Copy these as the fixture folder's "catalog.json" and "editor.zip" instead of downloading.
    std::optional<std::pair<std::string, std::string>> fixtures;
    std::vector<std::string> existing_folders;
    std::vector<std::string> dangling_links;  // links to a path that does not exist
    // Given to the program after the request, such as a short stall bound.
    std::vector<std::string> extra_arguments;
};

struct Case {
    std::string name;
    std::function<JobSetup(HttpsServer&)> setup;
    std::string error;  // the error file both programs must write; empty for success
    Allowed allowed = Allowed::nothing;
    std::string worker_error = {};  // with platform_behaviour only
};

std::ostream& operator<<(std::ostream& out, const Case& c);

// Every case of the table.
std::vector<Case> delivery_cases();

// The entries of a package that installs "1.2.3".
std::vector<ZipEntry> good_package();

// An install job of `requested` from a catalogue of one release describing the package that
// `entries` make, served at "/editor.zip" (the release after `change`; the package served as
// `response` makes it, when given).
std::function<JobSetup(HttpsServer&)> install_of(
    std::vector<ZipEntry> entries, std::function<void(TestRelease&, HttpsServer&)> change = {},
    std::string requested = "1.2.3",
    std::function<Response(const std::string& package)> response = {});

void replace_all(std::string& text, const std::string& from, const std::string& to);

}  // namespace sorvel::worker::testing
