// Stand-ins for the editor library and the delivery jobs until they land: the library is read
// from the studio home; everything else fails or does nothing.
#include <chrono>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "hub/stand_in/delivery_job.hpp"
#include "hub/stand_in/editors.hpp"
#include "studio/studio_home.hpp"

namespace sorvel {
namespace {
const std::string not_available = "not available in this build";
}

namespace editors {

std::expected<studio::Library, std::string> load_library() {
    const std::string path =
        platform::join_path(studio::resolve_studio_home(), "studio-library.json");
    auto bytes = storage::read_file_limited(path, storage::studio_library_limit);
    if (!bytes) return studio::Library{};
    return studio::parse_library_json(*bytes);
}
std::expected<void, std::string> remember_project(studio::Library&, std::string_view, bool) {
    return std::unexpected(not_available);
}
std::expected<void, std::string> register_installation(studio::Library&, std::string_view) {
    return std::unexpected(not_available);
}
void discover_installations(studio::Library&, const studio::Preferences&) {}
std::expected<void, std::string> launch_editor(const studio::Library&,
                                               const studio::ProjectEntry&) {
    return std::unexpected(not_available);
}
std::expected<void, std::string> write_project_pin(std::string_view, std::string_view) {
    return std::unexpected(not_available);
}

}  // namespace editors

namespace delivery {

std::optional<DeliveryOutcome> DeliveryTask::try_receive() {
    if (!outcomes_.valid()) return std::nullopt;
    if (outcomes_.wait_for(std::chrono::seconds{0}) != std::future_status::ready) {
        return std::nullopt;
    }
    return outcomes_.get();
}
std::expected<DeliveryTask, std::string> start_delivery_job(const studio::Preferences&,
                                                            std::optional<std::string>) {
    return std::unexpected("Could not start download service: " + not_available);
}
std::string read_delivery_progress(const DeliveryTask& task) {
    auto text = storage::read_file_limited(task.progress_path(), 4096);
    return text ? *text : std::string(progress_placeholder);
}
std::optional<DeliveryOutcome> poll_delivery_outcome(DeliveryTask& task) {
    return task.try_receive();
}
void cancel_delivery_job(const DeliveryTask& task) {
    task.request_stop();
}
void drop_delivery_task(DeliveryTask&& task) {
    DeliveryTask dropped = std::move(task);
}

}  // namespace delivery
}  // namespace sorvel
