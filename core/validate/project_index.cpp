// Lookups into one project by id, built once per validation.
#include "core/validate/project_index.hpp"

#include "core/values/builtin_values.hpp"

namespace sorvel::validate {
namespace {

// Gives each asset kind its own bit, so a kind with value 2 becomes 4. The enum values must stay
// below the number of bits in `unsigned`.
unsigned kind_bit(model::AssetKind kind) {
    return 1u << static_cast<unsigned>(kind);
}

}  // namespace

// Fills the tables without validating: duplicate and malformed ids are accepted here and reported
// by the checks.
ProjectIndex::ProjectIndex(const model::Project& project)
    : project_(project), runtime_text_values_(values::build_builtin_text_values(project.values)) {
    // Assets that share an id have their kinds merged, so an id used for an image and a font is
    // found as either.
    for (const auto& asset : project.assets) asset_kinds_[asset.id] |= kind_bit(asset.kind);
    for (const auto& sprite : project.sprites) sprites_.insert(sprite.id);
    for (const auto& screen : project.screens) screens_.insert(screen.id);
    for (const auto& scene : project.scenes) {
        scenes_.insert(scene.id);
        // Joins both ids, so an object "door" in scene "hall" is stored as "hall/door".
        for (const auto& object : scene.objects) scene_objects_.insert(scene.id + "/" + object.id);
    }
    for (const auto& item : project.gameplay.items) items_.insert(item.id);
    for (const auto& quest : project.gameplay.quests) quests_.insert(quest.id);
    // emplace keeps the first clip of an id.
    for (const auto& clip : project.motion.clips) clips_.emplace(clip.id, &clip);
    for (const auto& transition : project.motion.transitions) transitions_.insert(transition.id);
}

bool ProjectIndex::has_asset(std::string_view id, model::AssetKind kind) const {
    const auto found = asset_kinds_.find(id);
    return found != asset_kinds_.end() && (found->second & kind_bit(kind)) != 0;
}

// The pointer leads into the project's own clip list, so it is valid while that list is alive and
// unchanged.
const model::MotionClip* ProjectIndex::clip(std::string_view id) const {
    const auto found = clips_.find(id);
    return found == clips_.end() ? nullptr : found->second;
}

}  // namespace sorvel::validate
