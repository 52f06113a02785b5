// The project validator: the order of all checks, and the checks of the project's identity and
// structure (version, id, title, story path, world, characters, shared ids, fonts, asset paths,
// scene objects and the dialogue panel).
#include <string_view>
#include <unordered_set>

#include "core/text/unicode.hpp"
#include "core/validate/checks.hpp"
#include "core/values/interpolate.hpp"

namespace sorvel::validate {
namespace {

// Both names are lower case because they are compared with lowercased paths. An upper-case letter
// here would make the comparisons fail.
constexpr std::string_view manifest_name = "project.sorvel.json";
constexpr std::string_view metadata_folder = ".sorvel/";

void check_characters(const ProjectIndex& index, Messages& messages) {
    const model::Project& project = index.project();
    for (const auto& character : project.characters) {
        // Interpolates to test the name and uses just the error, which becomes the end of the
        // message. The values are the project's declared ones, without the built-in ones.
        if (auto name = values::interpolate_story_values(character.name, project.values); !name)
            messages.push_back("Character " + character.id + ": " + name.error());
        if (character.player && character.player->setup_screen &&
            !index.has_screen(*character.player->setup_screen)) {
            messages.push_back("Character " + character.id + " references missing setup screen '" +
                               *character.player->setup_screen + "'");
        }
    }
}

// The tests don't depend on one another, and none returns early, so a project with several faults
// gets a message for each.
void check_identity(const model::Project& project, Messages& messages) {
    if (project.format_version != 1) {
        messages.push_back("Unsupported project version " + std::to_string(project.format_version) +
                           " (expected 1)");
    }
    if (!is_identifier(project.id))
        messages.emplace_back("Project ID must contain only letters, numbers, _ and -");
    if (text::is_blank(project.title)) messages.emplace_back("Project title cannot be empty");
    if (!is_safe_relative_path(project.story))
        messages.emplace_back("Story path must be relative and stay inside the project");
    // Lowercasing first makes "Project.Sorvel.JSON" conflict with the manifest name, which matters
    // on file systems that ignore case.
    const std::string story = ascii_lower(project.story);
    if (story == manifest_name || story.starts_with(metadata_folder))
        messages.emplace_back("Story path conflicts with reserved project metadata");
    if (project.world.slots.empty()) messages.emplace_back("World needs at least one time slot");
}

// One set spans all these kinds, so a screen and a scene, or a node and an asset, can't share an
// id. Node and object ids must also be unique across the project, not just within their screen or
// scene. Motion clips and transitions aren't included: check_motion_library keeps a separate set
// for them.
void check_shared_ids(const model::Project& project, Messages& messages) {
    IdSet ids;
    const auto check = [&](std::string_view id) { check_project_id(messages, ids, id); };
    check(project.id);
    for (const auto& item : project.gameplay.items) check(item.id);
    for (const auto& quest : project.gameplay.quests) check(quest.id);
    for (const auto& sprite : project.sprites) check(sprite.id);
    for (const auto& character : project.characters) check(character.id);
    for (const auto& screen : project.screens) {
        check(screen.id);
        for (const auto& node : screen.nodes) check(node.id);
    }
    for (const auto& scene : project.scenes) {
        check(scene.id);
        for (const auto& object : scene.objects) check(object.id);
    }
    for (const auto& asset : project.assets) check(asset.id);
    for (const auto& location : project.world.locations) {
        check(location.id);
        for (const auto& activity : location.activities) check(activity.id);
    }
}

void check_fonts(const ProjectIndex& index, Messages& messages) {
    const model::Typography& typography = index.project().typography;
    // The main font isn't counted, so a stack may hold nine fonts in all.
    if (typography.fallbacks.size() > 8) messages.emplace_back("Use at most eight fallback fonts");
    // Holds views into the project's own strings, which stay in place while this function runs.
    std::unordered_set<std::string_view> seen;
    // The two tests are independent: a missing font listed twice gives one repeat message and two
    // missing-asset messages.
    const auto check = [&](const std::string& id) {
        if (!seen.insert(id).second)
            messages.push_back("Font " + id + " appears more than once in the font stack");
        if (!index.has_asset(id, model::AssetKind::font))
            messages.push_back("Missing font asset '" + id + "'");
    };
    // Goes first, so a fallback equal to the main font is the one reported as repeated.
    if (typography.font) check(*typography.font);
    for (const auto& fallback : typography.fallbacks) check(fallback);
}

void check_asset_paths(const model::Project& project, Messages& messages) {
    // Starts with the manifest and the story path, so an asset at either place fails the same
    // insertion test as a duplicate. The set owns its strings because the lowercased paths are
    // temporaries.
    std::unordered_set<std::string> reserved{std::string(manifest_name),
                                             ascii_lower(project.story)};
    for (const auto& asset : project.assets) {
        if (!is_safe_relative_path(asset.path))
            messages.push_back("Asset " + asset.id + " has an unsafe path");
        std::string path = ascii_lower(asset.path);
        // Computed before `path` is moved into the set, after which its contents can't be relied
        // on.
        const bool in_metadata = path.starts_with(metadata_folder);
        // The insertion stands on the left of `||` so that it runs for paths in the metadata
        // folder too. With "Art/a.png" and "art/A.png", the second asset is reported.
        if (!reserved.insert(std::move(path)).second || in_metadata)
            messages.push_back("Asset " + asset.id + " has a duplicate or reserved path");
    }
}

void check_scene_objects(const ProjectIndex& index, Messages& messages) {
    for (const auto& scene : index.project().scenes) {
        for (const auto& object : scene.objects) {
            if (!is_valid_stage_rect(object.rect))
                messages.push_back("Object " + object.id + " has invalid bounds");
            if (!object.asset) continue;
            // Looks for the id under any kind first, then as an image, to tell a missing asset
            // from one of the wrong kind. An object without an asset has already been passed over.
            if (!index.has_asset(*object.asset)) {
                messages.push_back("Object " + object.id + " references missing asset " +
                                   *object.asset);
            } else if (!index.has_asset(*object.asset, model::AssetKind::image)) {
                messages.push_back("Object " + object.id + " requires an image asset");
            }
        }
    }
}

}  // namespace

// Unlike record_new_identifier, this records an invalid id too. An id such as "a b" used twice
// gives three messages: invalid, invalid again and duplicate.
void check_project_id(Messages& messages, IdSet& ids, std::string_view id) {
    if (!is_identifier(id)) messages.push_back("Invalid ID: " + std::string(id));
    if (!ids.insert(id).second) messages.push_back("Duplicate project ID: " + std::string(id));
}

// Each check appends to the same list and none stops the next, so the result holds the problems of
// all of them in call order. An empty list means that these checks found nothing.
Messages validate_project(const model::Project& project) {
    // Built before the checks because they share its lookups. It refers to data inside `project`,
    // which must stay unchanged during the run.
    const ProjectIndex index(project);
    Messages messages;
    check_gameplay(index, messages);
    check_canvas(index, messages);
    check_story_values(project, messages);
    check_characters(index, messages);
    check_identity(project, messages);
    check_shared_ids(project, messages);
    check_fonts(index, messages);
    check_asset_paths(project, messages);
    check_scene_objects(index, messages);
    const model::DialogueUi& dialogue = project.dialogue_ui;
    if (!is_valid_stage_rect(dialogue.rect) || !finite_in(dialogue.text_size, 10.0f, 72.0f))
        messages.emplace_back("Dialogue UI bounds or text size are invalid");
    check_screens(index, messages);
    return messages;
}

}  // namespace sorvel::validate
