// Component checks: the rule and the display name of each kind of screen-node component. A rule
// passes or fails as a whole.
#include <algorithm>
#include <span>
#include <variant>

#include "core/validate/checks.hpp"
#include "core/validate/node_behaviour.hpp"
#include "core/values/interpolate.hpp"

namespace sorvel::validate {
namespace {

namespace c = model::ui_component;
namespace kind = model::ui_kind;
using model::AssetKind;

// Inherits one call operator from each lambda, so std::visit can pick a lambda by the type of the
// held alternative. An overload that names the exact type wins over a generic `const auto&` one,
// which lets a visitor list its special cases and end with a default.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduces the base list from the lambdas given in braces, since closure types can't be written out
// at the call site.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// An unset optional reference passes; a set one must resolve.
template <class Resolves>
bool optional_ref(const std::optional<std::string>& id, Resolves resolves) {
    // The order matters: `*id` is read after the test that it holds a value.
    return !id || resolves(*id);
}

// One bad value fails the whole range, and an empty span passes. The fixed-size radius, padding,
// spacing and cell arrays go through here.
bool all_finite_in(std::span<const float> values, float low, float high) {
    return std::ranges::all_of(values, [&](float v) { return finite_in(v, low, high); });
}

// Visitor with one overload per component kind and no generic fallback. A kind added to the
// variant without a rule here therefore stops the build instead of passing unchecked.
class ComponentRules {
public:
    // Keeps references, not copies, so the node and the index must outlive the visitor.
    // component_passes builds it as a temporary for a single visit.
    ComponentRules(const model::UiNode& node, const ProjectIndex& index)
        : node_(node), index_(index) {}

    bool operator()(const c::Animator& a) const { return valid_animator(a.binding, index_); }
    bool operator()(const c::Preference& p) const {
        // The label limit counts bytes, not characters: 200 characters of three bytes each come to
        // 600 and fail.
        return finite_in(p.style.size, 10.0f, 80.0f) && font(p.style.font) && p.label.size() <= 512;
    }
    bool operator()(const c::HistoryList& h) const {
        const auto& style = h.style;
        return finite_in(style.appearance.size, 10.0f, 80.0f) && font(style.appearance.font) &&
               finite_in(style.spacing, 0.0f, 100.0f) && style.page_size >= 10 &&
               style.page_size <= 100;
    }
    // The column and row limits together allow at most 6 * 4 = 24 cells in a grid.
    bool operator()(const c::SaveSlots& s) const {
        const auto& style = s.style;
        return style.columns >= 1 && style.columns <= 6 && style.rows >= 1 && style.rows <= 4 &&
               finite_in(style.spacing, 0.0f, 100.0f) && finite_in(style.size, 10.0f, 80.0f) &&
               font(style.font) && sprite(style.sprite) && sprite(style.hover_sprite);
    }
    bool operator()(const c::GameplayEffects& g) const {
        const auto has_item = [&](std::string_view id) { return index_.has_item(id); };
        const auto has_quest = [&](std::string_view id) { return index_.has_quest(id); };
        // The count is tested first, so an oversized list fails without a look at its actions. A
        // returned value means a problem. Its text is dropped here, because a component rule
        // yields just pass or fail.
        return g.actions.size() <= 64 && std::ranges::none_of(g.actions, [&](const auto& action) {
                   return gameplay_action_problem(action, has_item, has_quest).has_value();
               });
    }
    bool operator()(const c::InventoryGrid& g) const {
        return g.columns >= 1 && g.columns <= 32 && all_finite_in(g.cell, 20.0f, 1000.0f) &&
               finite_in(g.spacing, 0.0f, 200.0f);
    }
    bool operator()(const c::QuestJournal& q) const {
        return finite_in(q.text_size, 10.0f, 100.0f);
    }
    bool operator()(const c::StoryChoices& s) const {
        return finite_in(s.size, 6.0f, 300.0f) && finite_in(s.spacing, 0.0f, 1000.0f) &&
               font(s.font) && sprite(s.sprite) && sprite(s.hover_sprite);
    }
    // Has no limits to check, but the overload must exist for std::visit to compile.
    bool operator()(const c::ControlStyle&) const { return true; }
    bool operator()(const c::ValueEffects& v) const {
        const auto& declared = index_.project().values;
        // The rule depends on the whole node, not just this component. A node whose effective kind
        // is Toggle fails even with valid values, unless it also has a Video component with
        // `on_end` set.
        return is_interactive(node_) && v.values.size() <= 16 &&
               std::ranges::all_of(v.values, [&](const auto& entry) {
                   return valid_value_binding(declared, entry.first, entry.second);
               });
    }
    // The three sprites are looked up among sprites and `asset` among image assets, so an id of
    // one sort doesn't satisfy the other. Border values have no upper limit, but infinity and NaN
    // fail.
    bool operator()(const c::Image& i) const {
        return sprite(i.hover_sprite) && sprite(i.pressed_sprite) && sprite(i.sprite) &&
               asset(i.asset, AssetKind::image) &&
               (!i.border || std::ranges::all_of(*i.border, finite_not_negative));
    }
    bool operator()(const c::Text& t) const {
        // The interpolation is run to learn whether it succeeds, and the resulting text is thrown
        // away. It uses the index's runtime values, which are built with the built-in ones, while
        // character names are checked against the project's declared values alone.
        return font(t.font) && finite_in(t.size, 6.0f, 300.0f) &&
               values::interpolate_story_values(t.text, index_.runtime_text_values()).has_value();
    }
    bool operator()(const c::Shape& s) const {
        return all_finite_in(s.radius, 0.0f, 10000.0f) && finite_in(s.width, 0.0f, 1000.0f);
    }
    // Padding, spacing and cell may be zero, but `columns` must be at least 1.
    bool operator()(const c::Layout& l) const {
        return all_finite_in(l.padding, 0.0f, 100000.0f) &&
               all_finite_in(l.spacing, 0.0f, 100000.0f) &&
               all_finite_in(l.cell, 0.0f, 100000.0f) && l.columns >= 1 && l.columns <= 512;
    }
    bool operator()(const c::Group& g) const { return finite_in(g.opacity, 0.0f, 1.0f); }
    // A Control component replaces the node's own kind in effective_kind, and here it may not hold
    // Entity, Text or Image. Other kinds pass through the generic lambda, so a newly added kind is
    // accepted until it is listed.
    bool operator()(const c::Control& control) const {
        return std::visit(Overloaded{
                              [](const kind::Entity&) { return false; },
                              [](const kind::Text&) { return false; },
                              [](const kind::Image&) { return false; },
                              [](const auto&) { return true; },
                          },
                          control.kind);
    }
    bool operator()(const c::Animation& a) const {
        // The `reveal` of these keys is left unchecked, whereas motion clips have theirs checked
        // by the same function.
        return valid_keyframes(a.duration, a.keys, /*check_reveal=*/false);
    }
    bool operator()(const c::Video& v) const { return asset(v.asset, AssetKind::video); }

private:
    bool font(const std::optional<std::string>& id) const { return asset(id, AssetKind::font); }
    // The id must resolve to an asset of the requested kind: a font reference that names an image
    // fails just as a missing one does.
    bool asset(const std::optional<std::string>& id, AssetKind kind) const {
        return optional_ref(id, [&](const std::string& a) { return index_.has_asset(a, kind); });
    }
    bool sprite(const std::optional<std::string>& id) const {
        return optional_ref(id, [&](const std::string& s) { return index_.has_sprite(s); });
    }

    const model::UiNode& node_;
    const ProjectIndex& index_;
};

// Kinds not listed, including those the Control rule rejects, take the button label, so a failing
// control still has a name.
std::string_view control_label(const model::UiKind& inner) {
    return std::visit(Overloaded{
                          [](const kind::TextInput&) { return std::string_view("Text input"); },
                          [](const kind::Select&) { return std::string_view("Option selector"); },
                          [](const kind::Toggle&) { return std::string_view("Toggle"); },
                          [](const auto&) { return std::string_view("Button / actions"); },
                      },
                      inner);
}

}  // namespace

bool component_passes(const model::UiComponent& component, const model::UiNode& node,
                      const ProjectIndex& index) {
    // The temporary visitor lives until the end of this full expression, which covers the visit
    // that uses its references.
    return std::visit(ComponentRules(node, index), component);
}

// The returned view points at a string literal, so it stays valid after the component is gone.
// With no generic lambda here, a new component kind needs a name before the code compiles.
std::string_view component_label(const model::UiComponent& component) {
    return std::visit(
        Overloaded{
            [](const c::Animator&) { return std::string_view("Animator"); },
            [](const c::Preference&) { return std::string_view("Player preference"); },
            [](const c::HistoryList&) { return std::string_view("Dialogue history"); },
            [](const c::SaveSlots&) { return std::string_view("Save slot grid"); },
            [](const c::GameplayEffects&) { return std::string_view("Inventory / quest actions"); },
            [](const c::InventoryGrid&) { return std::string_view("Inventory grid"); },
            [](const c::QuestJournal&) { return std::string_view("Quest journal"); },
            [](const c::StoryChoices&) { return std::string_view("Story choices"); },
            [](const c::ControlStyle&) { return std::string_view("Control style"); },
            [](const c::ValueEffects&) { return std::string_view("Story value effects"); },
            [](const c::Image&) { return std::string_view("Image"); },
            [](const c::Text&) { return std::string_view("Text"); },
            [](const c::Shape&) { return std::string_view("Shape"); },
            [](const c::Layout&) { return std::string_view("Layout group"); },
            [](const c::Group&) { return std::string_view("Canvas group"); },
            [](const c::Control& control) { return control_label(control.kind); },
            [](const c::Animation&) { return std::string_view("Animation"); },
            [](const c::Video&) { return std::string_view("Video"); },
        },
        component);
}

}  // namespace sorvel::validate
