// Lookups into one project by id, built once per validation so that references resolve in
// constant time. Internal to the validator.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/model/project.hpp"
#include "core/values/interpolate.hpp"

namespace sorvel::validate {

// Refers into the project it was built from, which must outlive it and stay unchanged.
class ProjectIndex {
public:
    explicit ProjectIndex(const model::Project& project);

    const model::Project& project() const { return project_; }

    // Some asset has this id (of any kind).
    bool has_asset(std::string_view id) const { return asset_kinds_.contains(id); }
    // Some asset has this id and this kind; entries of other kinds are skipped.
    bool has_asset(std::string_view id, model::AssetKind kind) const;
    bool has_sprite(std::string_view id) const { return sprites_.contains(id); }
    bool has_screen(std::string_view id) const { return screens_.contains(id); }
    bool has_scene(std::string_view id) const { return scenes_.contains(id); }
    // Some object of some scene has the key scene id + "/" + object id.
    bool has_scene_object(const std::string& key) const { return scene_objects_.contains(key); }
    bool has_item(std::string_view id) const { return items_.contains(id); }
    bool has_quest(std::string_view id) const { return quests_.contains(id); }
    // The first motion clip with this id, or null.
    const model::MotionClip* clip(std::string_view id) const;
    bool has_transition(std::string_view id) const { return transitions_.contains(id); }
    // The declared story values with the built-in runtime text values over them.
    const values::StoryValues& runtime_text_values() const { return runtime_text_values_; }

private:
    const model::Project& project_;
    std::unordered_map<std::string_view, unsigned> asset_kinds_;  // bit per AssetKind
    std::unordered_set<std::string_view> sprites_;
    std::unordered_set<std::string_view> screens_;
    std::unordered_set<std::string_view> scenes_;
    std::unordered_set<std::string> scene_objects_;
    std::unordered_set<std::string_view> items_;
    std::unordered_set<std::string_view> quests_;
    std::unordered_map<std::string_view, const model::MotionClip*> clips_;
    std::unordered_set<std::string_view> transitions_;
    values::StoryValues runtime_text_values_;
};

}  // namespace sorvel::validate
