// Stand-in for the delivery jobs until they land in editors/delivery: the same interface, and a
// start that always fails.
#pragma once

#include <atomic>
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

// Describes a background delivery job and the handle through which its owner follows it. The
// handle holds the future for the outcome, the path for progress and a cancel flag shared with
// whoever else holds the pointer. An outcome is one of three: a catalog, an installed path or an
// error text. Ownership is tied to cancelling, so letting go of a handle asks its job to stop.
inline constexpr std::string_view progress_placeholder = "Connecting to release service\u2026";

namespace delivery_outcome {
struct Catalog {
    studio::Catalog catalog;
};
struct Installed {
    std::string path;
};
struct Failed {
    std::string text;
};
}  // namespace delivery_outcome
using DeliveryOutcome =
    std::variant<delivery_outcome::Catalog, delivery_outcome::Installed, delivery_outcome::Failed>;

class DeliveryTask {
public:
    DeliveryTask(std::future<DeliveryOutcome> outcomes, std::string progress_path,
                 std::shared_ptr<std::atomic<bool>> cancel)
        : outcomes_(std::move(outcomes)),
          progress_path_(std::move(progress_path)),
          cancel_(std::move(cancel)) {}
    // Moving empties the source's flag pointer, so the destruction of the moved-from task cancels
    // nothing.
    DeliveryTask(DeliveryTask&&) noexcept = default;
    DeliveryTask& operator=(DeliveryTask&& other) noexcept {
        // Without this check, assigning a task to itself would cancel its own job.
        if (this != &other) {
            // The replaced job must be told to stop before its flag pointer is overwritten, since
            // afterwards this task can no longer reach it.
            request_stop();
            outcomes_ = std::move(other.outcomes_);
            progress_path_ = std::move(other.progress_path_);
            cancel_ = std::move(other.cancel_);
        }
        return *this;
    }
    // A copy would share the cancel flag, and destroying either one would stop the job for both.
    DeliveryTask(const DeliveryTask&) = delete;
    DeliveryTask& operator=(const DeliveryTask&) = delete;
    ~DeliveryTask() { request_stop(); }

    const std::string& progress_path() const { return progress_path_; }
    // Sets a flag and returns without waiting, so the job may still be running afterwards. A null
    // flag, as after a move, is skipped, and repeated calls are harmless.
    void request_stop() const noexcept {
        if (cancel_) cancel_->store(true);
    }
    std::optional<DeliveryOutcome> try_receive();

private:
    std::future<DeliveryOutcome> outcomes_;
    std::string progress_path_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

std::expected<DeliveryTask, std::string> start_delivery_job(const studio::Preferences& preferences,
                                                            std::optional<std::string> version);
std::string read_delivery_progress(const DeliveryTask& task);
std::optional<DeliveryOutcome> poll_delivery_outcome(DeliveryTask& task);
void cancel_delivery_job(const DeliveryTask& task);
void drop_delivery_task(DeliveryTask&& task);

}  // namespace sorvel::delivery
