// Stand-ins for what the hub calls outside itself: each operation counts its calls and gives a
// result the test chose; a delivery job whose outcome the test sends.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/services.hpp"
#include "testing/studio/fake_file_dialogs.hpp"

namespace sorvel::hub::fixtures {

// A job the test finishes by hand.
struct JobControl {
    std::promise<delivery::DeliveryOutcome> outcome;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::string progress_path;

    delivery::DeliveryTask task() {
        return delivery::DeliveryTask(outcome.get_future(), progress_path, cancel);
    }
};

struct StandIns {
    // Results; an empty optional means success.
    std::optional<studio::Library> library_on_disk = studio::Library{};  // none: unreadable
    std::optional<std::string> register_error, create_error, pin_error, remember_error,
        launch_error, start_error;
    // Installations that a scan or a registration adds.
    std::vector<studio::Installation> found;

    int loads = 0, scans = 0, registrations = 0, creations = 0, pins = 0, remembers = 0,
        launches = 0, starts = 0;
    std::vector<std::string> created_folders, pinned_versions, launched_roots;
    std::optional<JobControl> job;  // the last job started
    // The file dialogs: they answer as the test scripts them and never show a window.
    std::shared_ptr<sorvel::test::FakeFileDialogs> dialogs =
        std::make_shared<sorvel::test::FakeFileDialogs>();

    HubServices services() {
        HubServices s;
        auto fail = [](const std::optional<std::string>& error) -> Outcome {
            if (error) return std::unexpected(*error);
            return {};
        };
        s.load_library = [this]() -> std::expected<studio::Library, std::string> {
            ++loads;
            if (!library_on_disk) return std::unexpected("unreadable library");
            return *library_on_disk;
        };
        s.discover_installations = [this](studio::Library& library, const studio::Preferences&) {
            ++scans;
            for (const auto& installation : found) library.installations.push_back(installation);
        };
        s.register_installation = [this, fail](studio::Library& library, std::string_view) {
            ++registrations;
            for (const auto& installation : found) library.installations.push_back(installation);
            return fail(register_error);
        };
        s.create_project = [this, fail](std::string_view folder, std::string_view) {
            ++creations;
            created_folders.emplace_back(folder);
            return fail(create_error);
        };
        s.write_project_pin = [this, fail](std::string_view, std::string_view version) {
            ++pins;
            pinned_versions.emplace_back(version);
            return fail(pin_error);
        };
        s.remember_project = [this, fail](studio::Library& library, std::string_view folder, bool) {
            ++remembers;
            if (remember_error) return fail(remember_error);
            library.projects.insert(library.projects.begin(),
                                    studio::ProjectEntry{std::string(folder), "", std::nullopt});
            return Outcome{};
        };
        s.launch_editor = [this, fail](const studio::Library&, const studio::ProjectEntry& entry) {
            ++launches;
            launched_roots.push_back(entry.root);
            return fail(launch_error);
        };
        s.start_delivery_job = [this](const studio::Preferences&, std::optional<std::string>)
            -> std::expected<delivery::DeliveryTask, std::string> {
            ++starts;
            if (start_error) return std::unexpected(*start_error);
            job.emplace();
            return job->task();
        };
        s.dialogs = dialogs;
        return s;
    }
};

}  // namespace sorvel::hub::fixtures
