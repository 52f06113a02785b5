// Fixtures of the editor library tests: a scratch folder holding the studio home (named by
// SORVEL_STUDIO_HOME for the test), real projects made from the starter, and editor
// installations.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/starter.hpp"
#include "editors/library_store.hpp"
#include "editors/version_rule.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"

namespace sorvel::test {

class EditorsTest : public ::testing::Test {
protected:
    EditorsTest() {
        scratch_.make_folder("home");
        environment_.set("SORVEL_STUDIO_HOME", scratch_.path("home"));
    }

    // A project made from the starter in `relative`; its canonical root.
    std::string make_project(std::string_view relative, std::string_view title) {
        auto created = storage::create_project_from_starter(scratch_.path(relative), title);
        EXPECT_TRUE(created.has_value()) << (created ? "" : created.error());
        return created ? created->root : std::string();
    }

    // An installation folder in `relative` with its version record and, unless told otherwise,
    // its three programs.
    void make_installation(std::string_view relative, std::string_view version,
                           std::string_view channel = {}, bool with_programs = true) {
        const std::string base(relative);
        scratch_.write(base + "/editor-version.json", version_record(version, channel));
        if (!with_programs) return;
        for (const char* program : {"Sorvel Editor.exe", "sorvel-player.exe", "sorvel-cli.exe"}) {
            scratch_.write(base + "/" + program, "program");
        }
    }

    static std::string version_record(std::string_view version, std::string_view channel = {},
                                      int project_format = 1) {
        const std::string_view shown =
            channel.empty() ? editors::channel_of_version(version) : channel;
        return "{\"schema\":1,\"version\":\"" + std::string(version) +
               "\",\"project_format\":" + std::to_string(project_format) + ",\"channel\":\"" +
               std::string(shown) + "\"}";
    }

    std::string library_bytes() const { return scratch_.read("home/studio-library.json"); }
    bool library_exists() const { return scratch_.exists("home/studio-library.json"); }
    // The library file's modification time (none when it does not exist).
    std::optional<std::filesystem::file_time_type> library_time() const {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(
            utf8_path(scratch_.path("home/studio-library.json")), error);
        return error ? std::nullopt : std::optional(time);
    }

    studio::Library saved_library() const {
        auto loaded = editors::load_library();
        EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error());
        return loaded ? *loaded : studio::Library{};
    }

    ScratchFolder scratch_;
    ScopedEnvironment environment_;
};

}  // namespace sorvel::test
