// The cast, stage and files of a project: characters, scenes and their objects, assets, the
// dialogue panel, the font stack and the autosave settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/json/schema.hpp"

namespace sorvel::model {

// The settings of the character the player plays.
struct PlayerCharacter {
    // Id of the game screen that sets the character up.
    std::optional<std::string> setup_screen;
    bool operator==(const PlayerCharacter&) const = default;
};

struct Character {
    std::string id;
    std::string name;
    std::array<std::uint8_t, 3> color{};
    // Present only for the player character; an empty record is still present.
    std::optional<PlayerCharacter> player;
    bool operator==(const Character&) const = default;
};

// An object on a scene's stage.
struct SceneObject {
    std::string id;
    std::string name;
    // x, y, width and height as fractions of the stage.
    std::array<float, 4> rect{};
    std::array<std::uint8_t, 4> color{};
    // Id of an image asset.
    std::optional<std::string> asset;
    bool visible = false;
    bool operator==(const SceneObject&) const = default;
};

struct Scene {
    std::string id;
    std::string name;
    std::array<std::uint8_t, 3> background{};
    std::vector<SceneObject> objects;
    bool operator==(const Scene&) const = default;
};

// What an asset's file holds. The JSON names are lower case.
enum class AssetKind : std::uint8_t { image, font, audio, video };

struct Asset {
    std::string id;
    std::string name;
    // Relative to the project folder.
    std::string path;
    AssetKind kind = AssetKind::image;
    bool operator==(const Asset&) const = default;
};

// The dialogue panel.
struct DialogueUi {
    // x, y, width and height as fractions of the stage.
    std::array<float, 4> rect{};
    std::array<std::uint8_t, 4> panel_color{};
    float text_size = 0.0f;
    std::array<std::uint8_t, 3> accent{};
    bool operator==(const DialogueUi&) const = default;
};

// The font stack: the head font asset, then the fallback font assets in order.
struct Typography {
    std::optional<std::string> font;
    std::vector<std::string> fallbacks;
    bool operator==(const Typography&) const = default;
};

// Autosave settings; a value-initialised record is the setting of a project without one.
struct SaveSettings {
    bool autosave = true;
    std::uint64_t interval_seconds = 60;
    bool operator==(const SaveSettings&) const = default;
};

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::PlayerCharacter> {
    static constexpr std::string_view name = "PlayerCharacter";
    static constexpr auto fields = std::tuple{
        field("setup_screen", &model::PlayerCharacter::setup_screen, defaulted, omit_default)};
};

template <>
struct Schema<model::Character> {
    static constexpr std::string_view name = "Character";
    static constexpr auto fields = std::tuple{
        field("id", &model::Character::id),
        field("name", &model::Character::name),
        field("color", &model::Character::color),
        field("player", &model::Character::player, defaulted, omit_default),
    };
};

template <>
struct Schema<model::SceneObject> {
    static constexpr std::string_view name = "SceneObject";
    static constexpr auto fields = std::tuple{
        field("id", &model::SceneObject::id),
        field("name", &model::SceneObject::name),
        field("rect", &model::SceneObject::rect),
        field("color", &model::SceneObject::color),
        field("asset", &model::SceneObject::asset, optional),
        field("visible", &model::SceneObject::visible),
    };
};

template <>
struct Schema<model::Scene> {
    static constexpr std::string_view name = "Scene";
    static constexpr auto fields = std::tuple{
        field("id", &model::Scene::id),
        field("name", &model::Scene::name),
        field("background", &model::Scene::background),
        field("objects", &model::Scene::objects),
    };
};

template <>
struct Schema<model::AssetKind> {
    static constexpr std::string_view name = "AssetKind";
    static constexpr std::array<std::string_view, 4> names{"image", "font", "audio", "video"};
};

template <>
struct Schema<model::Asset> {
    static constexpr std::string_view name = "Asset";
    static constexpr auto fields = std::tuple{
        field("id", &model::Asset::id),
        field("name", &model::Asset::name),
        field("path", &model::Asset::path),
        field("kind", &model::Asset::kind),
    };
};

template <>
struct Schema<model::DialogueUi> {
    static constexpr std::string_view name = "DialogueUi";
    static constexpr auto fields = std::tuple{
        field("rect", &model::DialogueUi::rect),
        field("panel_color", &model::DialogueUi::panel_color),
        field("text_size", &model::DialogueUi::text_size),
        field("accent", &model::DialogueUi::accent),
    };
};

template <>
struct Schema<model::Typography> {
    static constexpr std::string_view name = "Typography";
    static constexpr auto fields = std::tuple{
        field("font", &model::Typography::font, optional),
        field("fallbacks", &model::Typography::fallbacks, defaulted),
    };
};

template <>
struct Schema<model::SaveSettings> {
    static constexpr std::string_view name = "SaveSettings";
    static constexpr auto fields = std::tuple{
        field("autosave", &model::SaveSettings::autosave, defaulted),
        field<U64>("interval_seconds", &model::SaveSettings::interval_seconds, defaulted),
    };
};

}  // namespace sorvel::json
