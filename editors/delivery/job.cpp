// Starting a delivery job, and the hub's side of a running one: progress, outcome, cancel, drop.
#include "editors/delivery/job.hpp"

#include <system_error>
#include <thread>
#include <utility>

#include "core/platform/files.hpp"
#include "core/platform/system_folders.hpp"
#include "core/platform/temp.hpp"
#include "editors/delivery/assets.hpp"
#include "editors/delivery/job_files.hpp"
#include "editors/delivery/request.hpp"
#include "editors/delivery/service.hpp"
#include "editors/delivery/worker.hpp"
#include "studio/path_codec.hpp"
#include "studio/preferences_store.hpp"

namespace sorvel::delivery {
namespace {

struct JobPaths {
    std::string script;
    std::string certificate;
    std::string request;
    std::string progress;
    std::string result;
    std::string error;
};

JobPaths job_paths(std::string_view folder) {
    const auto in_folder = [folder](std::string_view name) {
        return platform::join_path(folder, name);
    };
    return JobPaths{
        .script = in_folder(script_file_name),
        .certificate = in_folder(certificate_file_name),
        .request = in_folder(request_file_name),
        .progress = in_folder(progress_file_name),
        .result = in_folder(result_file_name),
        .error = in_folder(error_file_name),
    };
}

// Creates the file (which must not exist yet) with `bytes`; the error is the system's text.
[[nodiscard]] std::expected<void, std::string> write_new_file(const std::string& path,
                                                              std::string_view bytes) {
    auto file = platform::create_new(path, /*temporary=*/false);
    if (!file) return std::unexpected(std::move(file.error().text));
    if (auto written = file->write_all(bytes); !written) {
        return std::unexpected(std::move(written.error().text));
    }
    return {};
}

// "<description> (os error <code>)" of an error that the thread library reports.
std::string system_error_text(const std::system_error& error) {
    return error.code().message() + " (os error " + std::to_string(error.code().value()) + ")";
}

}  // namespace

std::optional<DeliveryOutcome> DeliveryTask::try_receive() {
    // A future without a shared state has given its outcome already (or was moved away).
    if (!outcomes_.valid()) return std::nullopt;
    if (outcomes_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    try {
        return outcomes_.get();
    } catch (const std::future_error&) {
        // A channel closed without an outcome; it cannot happen, and it is nothing yet.
        return std::nullopt;
    }
}

std::expected<DeliveryTask, std::string> start_delivery_job(const studio::Preferences& preferences,
                                                            std::optional<std::string> version) {
    return start_delivery_job_with(preferences, std::move(version), shipped_delivery_service());
}

std::expected<DeliveryTask, std::string> start_delivery_job_with(
    const studio::Preferences& preferences, std::optional<std::string> version,
    const DeliveryService& service) {
    if (auto valid = studio::validate_preferences(preferences); !valid) {
        return std::unexpected(std::move(valid.error()));
    }

    // The folder is private to the user: on a shared temporary folder nobody else may swap the
    // certificate, the request or the result between our writes and reads. Until the worker
    // takes it, dropping it on any failure removes it with everything written into it.
    auto temp = platform::system_temp_folder();
    if (!temp) return std::unexpected(std::move(temp.error().text));
    auto folder = platform::TempFolder::create_private_in(*temp, job_folder_prefix);
    if (!folder) return std::unexpected(std::move(folder.error()));
    const JobPaths paths = job_paths(folder->path());

    if (auto written = write_new_file(paths.script, service.script); !written) {
        return std::unexpected(std::move(written.error()));
    }
    if (auto written = write_new_file(paths.certificate, service.certificate); !written) {
        return std::unexpected(std::move(written.error()));
    }
    const bool install = version.has_value();
    const auto request = write_delivery_request(DeliveryRequest{
        .action = std::string(install ? install_action : catalog_action),
        .certificate = paths.certificate,
        .error = paths.error,
        .install_root = preferences.install_root,
        .progress = paths.progress,
        .result = paths.result,
        .url = preferences.catalog_url,
        .version = std::move(version),
    });
    if (!request) return std::unexpected(request.error());
    if (auto written = write_new_file(paths.request, *request); !written) {
        return std::unexpected(std::move(written.error()));
    }

    if (!service.program) {
        return std::unexpected(describe_service_start_error(service.program.error().text));
    }
    auto process = platform::WatchedProcess::start(*service.program,
                                                   service_arguments(paths.script, paths.request));
    if (!process) return std::unexpected(describe_service_start_error(process.error().text));

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    std::promise<DeliveryOutcome> sender;
    std::future<DeliveryOutcome> outcomes = sender.get_future();
    try {
        // When the thread cannot be created, the job given to it is released here: the process
        // is terminated and collected, then the folder is removed.
        std::thread(run_delivery_worker,
                    DeliveryJob{
                        .job_folder = std::move(*folder),
                        .process = std::move(*process),
                        .sender = std::move(sender),
                        .error_path = paths.error,
                        .result_path = paths.result,
                        .cancel = cancel,
                        .install = install,
                    })
            .detach();
    } catch (const std::system_error& error) {
        return std::unexpected(system_error_text(error));
    }
    return DeliveryTask(std::move(outcomes), paths.progress, std::move(cancel));
}

std::string read_delivery_progress(const DeliveryTask& task) {
    auto text = read_job_file(task.progress_path());
    if (!text || !studio::is_valid_utf8(*text)) return std::string(progress_placeholder);
    return std::move(*text);
}

const std::string& read_delivery_progress_at(DeliveryTask& task,
                                             std::chrono::steady_clock::time_point now) {
    DeliveryTask::ProgressReading& reading = task.progress_reading();
    if (!reading.at || now - *reading.at >= progress_read_interval) {
        reading.text = read_delivery_progress(task);
        reading.at = now;
    }
    return reading.text;
}

std::optional<DeliveryOutcome> poll_delivery_outcome(DeliveryTask& task) {
    return task.try_receive();
}

void cancel_delivery_job(const DeliveryTask& task) {
    task.request_stop();
}

void drop_delivery_task(DeliveryTask&& task) {
    // The local's release sets the flag and lets go of the receiving end and the path.
    const DeliveryTask dropped = std::move(task);
}

std::string describe_service_start_error(std::string_view system_text) {
    return std::string(start_failure_prefix) + std::string(system_text);
}

}  // namespace sorvel::delivery
