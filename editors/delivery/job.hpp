// Delivery jobs: fetching the signed release catalogue, or installing one editor release, in a
// process of its own that a worker thread watches. The window's thread starts a job, reads its
// progress, cancels it and polls for its one outcome without ever waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <expected>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "studio/catalog.hpp"
#include "studio/preferences.hpp"

namespace sorvel::delivery {

inline constexpr std::string_view job_folder_prefix = "sorvel-delivery-";
// The progress file is read no more often than this, however often the job's row is drawn.
inline constexpr std::chrono::milliseconds progress_read_interval{100};
inline constexpr std::string_view progress_placeholder = "Connecting to release service\u2026";
inline constexpr std::string_view start_failure_prefix = "Could not start download service: ";
inline constexpr std::string_view service_failure_message =
    "Release service unavailable. Try again later or add an editor folder.";
inline constexpr std::string_view unsupported_catalog_message = "Unsupported catalog";
inline constexpr std::string_view cancellation_message =
    "Download cancelled. A version that finished installing will be discovered on the next "
    "launch.";

// The one result of a job.
namespace delivery_outcome {
// A catalogue job ended well and the catalogue is supported.
struct Catalog {
    studio::Catalog catalog;
};
// An install job ended well: the folder the release was installed into.
struct Installed {
    std::string path;
};
// Anything else: a message for the status line, or the cancellation message.
struct Failed {
    std::string text;
};
}  // namespace delivery_outcome
using DeliveryOutcome =
    std::variant<delivery_outcome::Catalog, delivery_outcome::Installed, delivery_outcome::Failed>;

// The hub's handle of a running job. Move-only; releasing it (destruction, or assigning another
// task over it) is drop_delivery_task: the job is asked to stop and its outcome is discarded. A
// moved-from task asks nothing.
class DeliveryTask {
public:
    // The progress text last read from the file and when it was read (none before the first).
    struct ProgressReading {
        std::string text;
        std::optional<std::chrono::steady_clock::time_point> at;
    };

    DeliveryTask(std::future<DeliveryOutcome> outcomes, std::string progress_path,
                 std::shared_ptr<std::atomic<bool>> cancel)
        : outcomes_(std::move(outcomes)),
          progress_path_(std::move(progress_path)),
          cancel_(std::move(cancel)) {}
    DeliveryTask(DeliveryTask&&) noexcept = default;
    DeliveryTask& operator=(DeliveryTask&& other) noexcept {
        if (this != &other) {
            request_stop();
            outcomes_ = std::move(other.outcomes_);
            progress_path_ = std::move(other.progress_path_);
            cancel_ = std::move(other.cancel_);
            progress_reading_ = std::move(other.progress_reading_);
        }
        return *this;
    }
    DeliveryTask(const DeliveryTask&) = delete;
    DeliveryTask& operator=(const DeliveryTask&) = delete;
    ~DeliveryTask() { request_stop(); }

    // The job's "progress.txt".
    const std::string& progress_path() const { return progress_path_; }

    ProgressReading& progress_reading() { return progress_reading_; }

    // Sets the shared cancel flag (nothing for a moved-from task).
    void request_stop() const noexcept {
        if (cancel_) cancel_->store(true);
    }

    // The outcome when the worker has sent it, else none; a received outcome is given once.
    [[nodiscard]] std::optional<DeliveryOutcome> try_receive();

private:
    std::future<DeliveryOutcome> outcomes_;
    std::string progress_path_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    ProgressReading progress_reading_;
};

// Starts a catalogue job (no version) or an install job of `version`. Fails, leaving no job
// folder behind, with the preferences' rule that is broken, the folder's creation error, the
// system's error of a write, "path contains invalid UTF-8 characters", or "Could not start
// download service: " and the system's error.
[[nodiscard]] std::expected<DeliveryTask, std::string> start_delivery_job(
    const studio::Preferences& preferences, std::optional<std::string> version);

// The text of the job's progress file, unchanged; the placeholder "Connecting to release
// service…" while it cannot be read (not written yet, already removed, or not UTF-8).
std::string read_delivery_progress(const DeliveryTask& task);

// The progress text as read_delivery_progress gives it, read from the file only when no reading
// was made yet or `now` is at least progress_read_interval after the last one; otherwise the
// last reading's text.
const std::string& read_delivery_progress_at(DeliveryTask& task,
                                             std::chrono::steady_clock::time_point now);

// Receives the outcome without waiting: the outcome, or none yet.
[[nodiscard]] std::optional<DeliveryOutcome> poll_delivery_outcome(DeliveryTask& task);

// Asks the job to stop. The task stays; the cancellation outcome arrives later and ends it.
void cancel_delivery_job(const DeliveryTask& task);

// Releases the task: sets its cancel flag, then lets go of the receiving end, the flag and the
// progress path. Whatever the worker sends afterwards is discarded.
void drop_delivery_task(DeliveryTask&& task);

// "Could not start download service: " followed by the system's error text.
std::string describe_service_start_error(std::string_view system_text);

}  // namespace sorvel::delivery
