// Canvas and media checks: role screens, autosave, converted videos, sprites, and for every
// custom screen its canvas scaler, video budget and node structure with each node's components.
// Messages name screens, nodes and sprites by their name.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "core/text/unicode.hpp"
#include "core/validate/checks.hpp"
#include "core/validate/node_behaviour.hpp"

namespace sorvel::validate {
namespace {

namespace component = model::ui_component;
using model::AssetKind;

void check_role_screens(const ProjectIndex& index, Messages& messages) {
    const model::Project& p = index.project();
    const std::array<std::pair<std::string_view, const std::optional<std::string>*>, 6> roles{{
        {"main menu", &p.main_menu},
        {"dialogue screen", &p.dialogue_screen},
        {"save screen", &p.save_screen},
        {"load screen", &p.load_screen},
        {"settings screen", &p.settings_screen},
        {"history screen", &p.history_screen},
    }};
    for (const auto& [label, screen] : roles) {
        // A role left unset passes; a message is due when a screen is named but the index does not
        // know it.
        if (*screen && !index.has_screen(**screen))
            messages.push_back("Missing " + std::string(label) + " '" + **screen + "'");
    }
}

bool valid_converted_video(const model::VideoClip& clip, const ProjectIndex& index) {
    // Both ends of each range are accepted. Sound is optional, but a clip that names it must name
    // an existing audio asset.
    return index.has_asset(clip.asset, AssetKind::video) && is_safe_relative_path(clip.frames) &&
           clip.fps >= 1 && clip.fps <= 60 && clip.frame_count >= 1 && clip.frame_count <= 14399 &&
           clip.width <= 1280 && clip.height <= 720 &&
           (!clip.audio || index.has_asset(*clip.audio, AssetKind::audio));
}

bool valid_sprite(const model::Sprite& sprite, const ProjectIndex& index) {
    const auto& border = sprite.border;
    const auto width = static_cast<float>(sprite.rect[2]);
    const auto height = static_cast<float>(sprite.rect[3]);
    // Borders 0 and 2 share the width, 1 and 3 the height, and they may meet but not cross: at
    // width 100, borders of 60 and 40 pass while 60 and 41 fail. Refusing negative borders first
    // matters, since -50 and 120 would otherwise sum to a harmless 70.
    return is_identifier(sprite.id) && !text::is_blank(sprite.name) &&
           index.has_asset(sprite.asset, AssetKind::image) && sprite.rect[2] != 0 &&
           sprite.rect[3] != 0 && std::ranges::all_of(border, finite_not_negative) &&
           border[0] + border[2] <= width && border[1] + border[3] <= height &&
           finite_in(sprite.pivot[0], 0.0f, 1.0f) && finite_in(sprite.pivot[1], 0.0f, 1.0f);
}

bool valid_canvas_scaler(const model::CanvasSettings& canvas) {
    return finite_in(canvas.reference[0], 100.0f, 8192.0f) &&
           finite_in(canvas.reference[1], 100.0f, 8192.0f) &&
           finite_in(canvas.match_size, 0.0f, 1.0f);
}

// A complete HTTPS address: "https://" and more, 9 to 2048 bytes, no white space.
bool valid_web_address(std::string_view url) {
    return url.starts_with("https://") && url.size() >= 9 && url.size() <= 2048 &&
           !text::contains_white_space(url);
}

// Gives null when the node has no action, when the action is not a Host, or when its command is of
// another kind; otherwise the result points into the action itself, not to a copy.
const model::host_action::OpenUrl* opened_url(const model::UiNode& node) {
    const model::UiAction* action = node_action(node);
    const auto* host = action ? std::get_if<model::ui_action::Host>(action) : nullptr;
    return host ? std::get_if<model::host_action::OpenUrl>(&host->command) : nullptr;
}

// The first node of a screen under each id.
using NodesById = std::unordered_map<std::string_view, const model::UiNode*>;

// Walks the parents of `node` up to 64 levels and reports the first problem met. `visited` is
// scratch space, reused from node to node.
void check_parents(const model::UiNode& node, const NodesById& nodes,
                   std::unordered_set<std::string_view>& visited, Messages& messages) {
    // The set counts the node itself, so a node with 63 ancestors fills 64 entries and passes; a
    // 64th ancestor makes it 65 and is reported.
    constexpr std::size_t max_levels = 65;
    // Ids left from the previous node would look like a cycle here.
    visited.clear();
    visited.insert(node.id);
    const std::optional<std::string>* current = &node.parent;
    while (*current) {
        const std::string& id = **current;
        // A failed insert means the id was already met. A node that is its own parent is caught on
        // the first step because its id is in the set from the start, and a loop further up that
        // does not include the node is caught as well.
        if (!visited.insert(id).second || visited.size() == max_levels) {
            messages.push_back(node.name + ": parent hierarchy has a cycle or exceeds 64 levels");
            return;
        }
        // A gap anywhere up the chain is reported under the name of the starting node, so one
        // missing parent can give a message for each of its descendants.
        const auto found = nodes.find(id);
        if (found == nodes.end()) {
            messages.push_back(node.name + ": missing parent '" + id + "'");
            return;
        }
        current = &found->second->parent;
    }
}

bool valid_rect_transform(const model::RectTransform& t) {
    const auto unit = [](const std::array<float, 2>& v) {
        return finite_in(v[0], 0.0f, 1.0f) && finite_in(v[1], 0.0f, 1.0f);
    };
    const auto bounded = [](const std::array<float, 2>& v) {
        return finite_in(v[0], -1'000'000.0f, 1'000'000.0f) &&
               finite_in(v[1], -1'000'000.0f, 1'000'000.0f);
    };
    // Equal anchors are accepted, so the minimum and maximum may coincide. Rotation needs only to
    // be finite and has no range.
    return unit(t.anchor_min) && unit(t.anchor_max) && unit(t.pivot) &&
           t.anchor_min[0] <= t.anchor_max[0] && t.anchor_min[1] <= t.anchor_max[1] &&
           bounded(t.position) && bounded(t.size) && finite_scale(t.scale[0]) &&
           finite_scale(t.scale[1]) && std::isfinite(t.rotation);
}

// Runs its checks one after another without returning early, so one node can add several messages,
// in the order of the checks below.
void check_node_structure(const model::UiNode& node, const NodesById& nodes,
                          std::unordered_set<std::string_view>& visited, const ProjectIndex& index,
                          Messages& messages) {
    const std::string& name = node.name;
    if (const auto* url = opened_url(node); url && !valid_web_address(url->url))
        messages.push_back(name + ": use a complete HTTPS web address");

    const bool entity = std::holds_alternative<model::ui_kind::Entity>(node.kind);
    if (!entity && !node.components.empty())
        messages.push_back(name + ": upgrade the legacy object before adding components");

    check_parents(node, nodes, visited, messages);

    // An Entity must have a transform; other kinds may go without, but one that is present is
    // checked for either kind.
    if (entity && !node.transform)
        messages.push_back(name + " needs a Rect Transform");
    else if (node.transform && !valid_rect_transform(*node.transform))
        messages.push_back(name + " has an invalid Rect Transform");

    const auto controls = std::ranges::count_if(node.components, [](const auto& c) {
        return std::holds_alternative<component::Control>(c);
    });
    // Either excess gives the same single message: 17 components, or two controls among fewer.
    // Sixteen components with one control pass.
    if (node.components.size() > 16 || controls >= 2)
        messages.push_back(name + " supports up to 16 components and one interaction component");

    for (const auto& c : node.components) {
        if (!component_passes(c, node, index))
            messages.push_back(name + ": invalid " + std::string(component_label(c)) +
                               " component");
    }
}

void check_screen(const model::GameScreen& screen, const ProjectIndex& index, Messages& messages) {
    if (screen.canvas && !valid_canvas_scaler(*screen.canvas))
        messages.push_back(screen.name + " has an invalid canvas scaler");

    // The budget covers the whole screen and counts components, not nodes: two nodes with 5 and 4
    // videos make 9 and exceed it.
    std::size_t videos = 0;
    for (const auto& node : screen.nodes) {
        videos +=
            static_cast<std::size_t>(std::ranges::count_if(node.components, [](const auto& c) {
                return std::holds_alternative<component::Video>(c);
            }));
    }
    if (videos > 8)
        messages.push_back(screen.name + " exceeds the initial eight-video screen budget");

    NodesById nodes;
    // The map is filled before any node is checked, since a parent may come later in the list than
    // its child. emplace keeps the first node when an id repeats. The keys are views of the ids
    // inside the nodes, so the nodes must stay in place while the map is in use.
    for (const auto& node : screen.nodes) nodes.emplace(node.id, &node);
    std::unordered_set<std::string_view> visited;
    for (const auto& node : screen.nodes)
        check_node_structure(node, nodes, visited, index, messages);
}

}  // namespace

// Appends to messages without clearing them, so findings already there are kept and the order of
// the calls below is the order of the new ones.
void check_canvas(const ProjectIndex& index, Messages& messages) {
    const model::Project& project = index.project();
    check_motion_library(index, messages);
    check_role_screens(index, messages);
    if (project.saving.interval_seconds < 10 || project.saving.interval_seconds > 3600)
        messages.emplace_back("Autosave interval must be between 10 and 3600 seconds");
    for (const auto& clip : project.clips) {
        if (!valid_converted_video(clip, index))
            messages.push_back("Invalid converted video '" + clip.asset + "'");
    }
    for (const auto& sprite : project.sprites) {
        if (!valid_sprite(sprite, index)) {
            messages.push_back("Sprite '" + sprite.name +
                               "' has invalid source pixels, borders, pivot or image reference");
        }
    }
    for (const auto& screen : project.screens) check_screen(screen, index, messages);
}

Messages validate_canvas(const model::Project& project) {
    Messages messages;
    // The temporary index lives until the call returns, which covers all the lookups made through
    // it.
    check_canvas(ProjectIndex(project), messages);
    return messages;
}

}  // namespace sorvel::validate
