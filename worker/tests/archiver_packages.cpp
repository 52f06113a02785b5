// Running the archivers in a scratch folder holding the entries.
#include "worker/tests/archiver_packages.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "testing/processes/child_process.hpp"
#include "testing/release/delivery_job.hpp"

namespace sorvel::worker::testing {

namespace {

// The program `name` in a folder of the PATH, none when no folder has it.
std::optional<std::string> on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string candidate =
            std::string(folders.substr(0, colon)) + "/" + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
    }
    return std::nullopt;
}

// Writes the entries below `folder` with their permission bits; their names, in order.
std::vector<std::string> write_entries(const std::string& folder,
                                       const std::vector<ZipEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        const auto mode = static_cast<mode_t>(entry.external_attributes >> 16 & 0777);
        if (entry.name.ends_with('/')) {
            ::mkdir(path.c_str(), mode);
        } else {
            write_file(path, entry.data);
        }
        ::chmod(path.c_str(), mode);
        names.push_back(entry.name);
    }
    return names;
}

// Runs `program` (looked up on the PATH) with `arguments` in a scratch folder holding the
// entries, and gives the archive it wrote there as "package.zip".
std::string archive_by(std::string_view program, std::vector<std::string> arguments,
                       const std::vector<ZipEntry>& entries, std::string_view package_name) {
    const auto found = on_path(program);
    if (!found) {
        throw std::runtime_error(std::string(program) + " was not found on the PATH: install the " +
                                 std::string(package_name) + " package (scripts/setup does)");
    }
    const auto folder = make_temp_folder("archiver-package-");
    const auto names = write_entries(folder.path(), entries);
    arguments.insert(arguments.end(), names.begin(), names.end());
    const auto run = sorvel::test::run_child(*found, {.arguments = arguments,
                                                      .environment = {},
                                                      .working_folder = folder.path(),
                                                      .error_file = {}});
    const auto archive = read_file(folder.path() + "/package.zip");
    if (run.exit_code != 0 || !archive) {
        throw std::runtime_error(*found + " failed (exit code " + std::to_string(run.exit_code) +
                                 "): " + run.error_output);
    }
    return *archive;
}

// Writes the entries named after the archive's path (relative to the working folder), in their
// order: files deflated with ZIP64 extra fields, and ZIP64 end records whatever the count.
constexpr std::string_view zipfile_program = R"(import os, sys, zipfile
zipfile.ZIP_FILECOUNT_LIMIT = 0
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as archive:
    for name in sys.argv[2:]:
        if name.endswith('/'):
            archive.write(name, name)
            continue
        info = zipfile.ZipInfo.from_file(name, name)
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(name, 'rb') as data, archive.open(info, 'w', force_zip64=True) as entry:
            entry.write(data.read())
)";

}  // namespace

std::string info_zip_package(const std::vector<ZipEntry>& entries) {
    return archive_by("zip", {"-q", "-fz", "package.zip"}, entries, "zip");
}

std::string python_zipfile_package(const std::vector<ZipEntry>& entries) {
    return archive_by("python3", {"-c", std::string(zipfile_program), "package.zip"}, entries,
                      "python3");
}

}  // namespace sorvel::worker::testing
