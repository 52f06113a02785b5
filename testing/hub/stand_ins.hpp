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

// Tests that need one operation of their own derive from it and override that operation.
class StandIns : public HubOperations {
public:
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

    // The hub's services with these operations and dialogs; the stand-ins outlive them.
    HubServices services() {
        HubServices s;
        s.operations = std::shared_ptr<HubOperations>(std::shared_ptr<void>(), this);
        s.dialogs = dialogs;
        return s;
    }

    [[nodiscard]] std::expected<studio::Library, std::string> load_library() override {
        ++loads;
        if (!library_on_disk) return std::unexpected("unreadable library");
        return *library_on_disk;
    }
    void discover_installations(studio::Library& library, const studio::Preferences&) override {
        ++scans;
        for (const auto& installation : found) library.installations.push_back(installation);
    }
    [[nodiscard]] Outcome register_installation(studio::Library& library,
                                                std::string_view) override {
        ++registrations;
        for (const auto& installation : found) library.installations.push_back(installation);
        return fail(register_error);
    }
    [[nodiscard]] Outcome create_project(std::string_view folder, std::string_view) override {
        ++creations;
        created_folders.emplace_back(folder);
        return fail(create_error);
    }
    [[nodiscard]] Outcome write_project_pin(std::string_view, std::string_view version) override {
        ++pins;
        pinned_versions.emplace_back(version);
        return fail(pin_error);
    }
    [[nodiscard]] Outcome remember_project(studio::Library& library, std::string_view folder,
                                           bool) override {
        ++remembers;
        if (remember_error) return fail(remember_error);
        library.projects.insert(library.projects.begin(),
                                studio::ProjectEntry{std::string(folder), "", std::nullopt});
        return Outcome{};
    }
    [[nodiscard]] Outcome launch_editor(const studio::Library&,
                                        const studio::ProjectEntry& entry) override {
        ++launches;
        launched_roots.push_back(entry.root);
        return fail(launch_error);
    }
    // The stand-ins keep no library file: saving succeeds and writes nothing.
    [[nodiscard]] Outcome save_library(const studio::Library&) override { return Outcome{}; }
    [[nodiscard]] std::expected<delivery::DeliveryTask, std::string> start_delivery_job(
        const studio::Preferences&, std::optional<std::string>) override {
        ++starts;
        if (start_error) return std::unexpected(*start_error);
        job.emplace();
        return job->task();
    }

private:
    [[nodiscard]] static Outcome fail(const std::optional<std::string>& error) {
        if (error) return std::unexpected(*error);
        return {};
    }
};

}  // namespace sorvel::hub::fixtures
