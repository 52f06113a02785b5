// Where the tests find PowerShell 7 (`pwsh`) to run the shipped delivery script, and what a
// missing one means: a failure when the run is CI's (CI=true), a loud skip otherwise.
#pragma once

#include <optional>
#include <string>

namespace sorvel::worker::testing {

// The program named by the environment variable SORVEL_PWSH, or else the one the build found
// when it was configured (the CMake cache variable SORVEL_PWSH); none when neither names an
// existing file.
std::optional<std::string> powershell_program();

// Whether a missing PowerShell fails the test instead of skipping it: CI sets CI=true.
bool powershell_required();

// The text that a test without PowerShell reports, failing or skipping.
std::string powershell_missing_text();

}  // namespace sorvel::worker::testing
