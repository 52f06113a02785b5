// The program that does a delivery job's work on each system, and its arguments.
#include "editors/delivery/service.hpp"

#include "core/platform/program.hpp"
#include "core/platform/system_folders.hpp"
#include "editors/delivery/assets.hpp"

namespace sorvel::delivery {
namespace {

#ifdef _WIN32
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// Windows PowerShell 5.1, by its full path in the system folder.
[[nodiscard]] platform::OsResult<std::string> powershell_program() {
    auto system = platform::system_program_folder();
    if (!system) return system;
    return platform::join_path(*system, "WindowsPowerShell/v1.0/powershell.exe");
}

// The native delivery worker, in the folder of the running program.
[[nodiscard]] platform::OsResult<std::string> native_worker_program() {
    auto program = platform::current_program_path();
    if (!program) return program;
    return platform::join_path(platform::parent_path(*program).value_or(""),
                               "sorvel-delivery-worker");
}

}  // namespace

DeliveryService shipped_delivery_service() {
    return DeliveryService{
        .script = data::delivery_script(),
        .certificate = data::publisher_certificate(),
        .program = windows ? powershell_program() : native_worker_program(),
    };
}

std::vector<std::string> service_arguments(std::string_view script_path,
                                           std::string_view request_path) {
    if (windows) {
        return {
            "-NoProfile", "-NonInteractive",        "-ExecutionPolicy", "Bypass",
            "-File",      std::string(script_path), "-Request",         std::string(request_path)};
    }
    return {"-Request", std::string(request_path)};
}

}  // namespace sorvel::delivery
