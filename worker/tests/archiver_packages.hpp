// Packages written by real archivers, made when a test runs from the entries of a test package:
// Info-ZIP's zip and Python's zipfile, each with its ZIP64 end records forced.
#pragma once

#include <string>
#include <vector>

#include "testing/release/zip_writer.hpp"

namespace sorvel::worker::testing {

// The entries (files and folders, with their Unix permission bits) are written to a scratch
// folder, in their order, and the archiver run there. A missing archiver, or one that fails,
// throws with a text that says so: the test that asked for the package fails.
// `zip -fz` (package zip) writes ZIP64 end records and marks the end record's directory offset.
std::string info_zip_package(const std::vector<ZipEntry>& entries);
// `python3` with zipfile: ZIP64 extra fields in every local header and ZIP64 end records (the
// end record keeps the plain numbers).
std::string python_zipfile_package(const std::vector<ZipEntry>& entries);

}  // namespace sorvel::worker::testing
