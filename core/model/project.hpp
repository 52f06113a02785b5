// The top-level records: a whole story project (the manifest) and the interrupted-save journal.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/json/schema.hpp"
#include "core/model/cast.hpp"
#include "core/model/gameplay.hpp"
#include "core/model/media.hpp"
#include "core/model/motion.hpp"
#include "core/model/screens.hpp"
#include "core/model/story_values.hpp"
#include "core/model/world.hpp"

namespace sorvel::model {

// One story project as the manifest holds it. A value-initialised Project holds every default
// of the manifest's optional members.
struct Project {
    MotionLibrary motion;
    Gameplay gameplay;
    std::uint32_t format_version = 0;
    std::string id;
    std::string title;
    std::string story;  // project-relative path of the story script
    std::string entry;  // story label at which play begins
    std::vector<Character> characters;
    std::vector<Scene> scenes;
    std::vector<Asset> assets;
    DialogueUi dialogue_ui;
    World world;
    Typography typography;
    std::vector<GameScreen> screens;
    std::map<std::string, StoryValue> values;
    std::vector<Sprite> sprites;
    std::vector<VideoClip> clips;
    // Screen roles: each the id of a game screen, or none.
    std::optional<std::string> main_menu;
    std::optional<std::string> dialogue_screen;
    std::optional<std::string> save_screen;
    std::optional<std::string> load_screen;
    std::optional<std::string> settings_screen;
    std::optional<std::string> history_screen;
    SaveSettings saving;
    std::optional<bool> player_toolbar;  // none when the switch is not set
    bool operator==(const Project&) const = default;
};

// The interrupted-save journal: a whole project and its story source as they were being saved.
struct PendingSave {
    std::uint32_t format_version = 0;
    Project project;
    std::string source;    // the story script's text
    std::string checksum;  // digest of the project and the source
    bool operator==(const PendingSave&) const = default;
};

// Reads a manifest's whole text as one Project followed by nothing but whitespace. The error is
// the reader's message followed by " at line L column C".
[[nodiscard]] std::expected<Project, std::string> parse_project_json(std::string_view text);

// Reads a journal's whole text as one PendingSave, by the same rules as parse_project_json.
[[nodiscard]] std::expected<PendingSave, std::string> parse_pending_save_json(
    std::string_view text);

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::Project> {
    using T = model::Project;
    static constexpr std::string_view name = "Project";
    static constexpr auto fields = std::tuple{
        field("motion", &T::motion, defaulted, omit_default),
        field("gameplay", &T::gameplay, defaulted, omit_default),
        field("format_version", &T::format_version),
        field("id", &T::id),
        field("title", &T::title),
        field("story", &T::story),
        field("entry", &T::entry),
        field("characters", &T::characters),
        field("scenes", &T::scenes),
        field("assets", &T::assets),
        field("dialogue_ui", &T::dialogue_ui),
        field("world", &T::world),
        field("typography", &T::typography, defaulted, omit_default),
        field("screens", &T::screens, defaulted, omit_default),
        field("values", &T::values, defaulted, omit_default),
        field("sprites", &T::sprites, defaulted, omit_default),
        field("clips", &T::clips, defaulted, omit_default),
        field("main_menu", &T::main_menu, defaulted, omit_default),
        field("dialogue_screen", &T::dialogue_screen, defaulted, omit_default),
        field("save_screen", &T::save_screen, defaulted, omit_default),
        field("load_screen", &T::load_screen, defaulted, omit_default),
        field("settings_screen", &T::settings_screen, defaulted, omit_default),
        field("history_screen", &T::history_screen, defaulted, omit_default),
        field("saving", &T::saving, defaulted, omit_default),
        field("player_toolbar", &T::player_toolbar, defaulted, omit_default),
    };
};
template <>
struct Schema<model::PendingSave> {
    using T = model::PendingSave;
    static constexpr std::string_view name = "PendingSave";
    static constexpr auto fields = std::tuple{
        field("format_version", &T::format_version),
        field("project", &T::project),
        field("source", &T::source),
        field("checksum", &T::checksum),
    };
};

}  // namespace sorvel::json
