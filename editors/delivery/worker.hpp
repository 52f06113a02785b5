// The worker thread of a delivery job: it watches the job's process, sends the job's one outcome
// and removes the job folder.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "core/platform/process.hpp"
#include "core/platform/temp.hpp"
#include "editors/delivery/job.hpp"

namespace sorvel::delivery {

// How often the worker looks at the process, and at the cancel flag.
inline constexpr auto poll_interval = std::chrono::milliseconds(100);

// What the worker owns. Members are released in reverse order: the process before the folder it
// may have open.
struct DeliveryJob {
    platform::TempFolder job_folder;
    platform::WatchedProcess process;
    std::promise<DeliveryOutcome> sender;  // the only sender
    std::string error_path;                // "error.txt"
    std::string result_path;               // "result.json"
    std::shared_ptr<std::atomic<bool>> cancel;
    bool install = false;
};

// The body of the worker thread. Sends exactly one outcome on every path (discarded when the task
// is gone), then removes the job folder. Never throws: nothing may escape a detached thread.
void run_delivery_worker(DeliveryJob job) noexcept;

// The outcome of a job whose process ended with `exit_code`, from its error or result file.
[[nodiscard]] DeliveryOutcome outcome_of_ended_job(const DeliveryJob& job, std::uint32_t exit_code);

}  // namespace sorvel::delivery
