// The program that does a delivery job's work, and the start of a job with a given program,
// script and certificate (what tests replace).
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/files.hpp"
#include "editors/delivery/job.hpp"

namespace sorvel::delivery {

// What a job folder receives and which program runs the job.
struct DeliveryService {
    std::string_view script;                  // written to "Delivery.ps1"
    std::string_view certificate;             // written to "Wrenmoor-LTD.cer"
    platform::OsResult<std::string> program;  // its error is reported when the job starts
};

// The shipped script and certificate, and the system's delivery program: on Windows
// "powershell.exe" in the system folder (never searched for, so a file of that name in the
// program's or the current folder cannot take its place); elsewhere the native delivery worker
// "sorvel-delivery-worker" beside the running program.
DeliveryService shipped_delivery_service();

// The arguments after the program's name: on Windows "-NoProfile", "-NonInteractive",
// "-ExecutionPolicy", "Bypass", "-File", the script's path, "-Request" and the request's path;
// elsewhere "-Request" and the request's path.
std::vector<std::string> service_arguments(std::string_view script_path,
                                           std::string_view request_path);

// start_delivery_job with the given service.
[[nodiscard]] std::expected<DeliveryTask, std::string> start_delivery_job_with(
    const studio::Preferences& preferences, std::optional<std::string> version,
    const DeliveryService& service);

}  // namespace sorvel::delivery
