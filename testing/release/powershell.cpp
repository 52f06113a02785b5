// Finding PowerShell for the script's runs.
#include "testing/release/powershell.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace sorvel::worker::testing {

// Chooses the PowerShell path, with the environment ahead of the configured one, and tells callers
// how to treat its absence.
std::optional<std::string> powershell_program() {
    const char* chosen = std::getenv("SORVEL_PWSH");
    const std::string path = chosen && *chosen ? chosen : SORVEL_PWSH;
    // A chosen path that cannot be executed gives none; the configured one is not tried instead.
    if (path.empty() || ::access(path.c_str(), X_OK) != 0) return std::nullopt;
    return path;
}

bool powershell_required() {
    const char* ci = std::getenv("CI");
    // Only the exact text "true" counts, so CI=1 does not.
    return ci && std::string_view(ci) == "true";
}

std::string powershell_missing_text() {
    return "PowerShell 7 (pwsh) was not found (configured: \"" + std::string(SORVEL_PWSH) +
           "\"; set SORVEL_PWSH or run scripts/setup): the delivery script did not run";
}

}  // namespace sorvel::worker::testing
