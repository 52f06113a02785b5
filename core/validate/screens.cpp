// Screen and control checks: screen names and sizes, and for each control the rules of its
// effective kind, its bounds, references, conditions, effects and click behaviour. Messages name
// screens and controls by their id.
#include <algorithm>
#include <array>
#include <variant>

#include "core/text/unicode.hpp"
#include "core/validate/checks.hpp"
#include "core/validate/node_behaviour.hpp"
#include "core/values/interpolate.hpp"

namespace sorvel::validate {
namespace {

namespace kind = model::ui_kind;
using StoryValues = std::map<std::string, model::StoryValue>;

// A typed story value of kind K is declared under `name`.
template <class K>
bool declared_as(const StoryValues& values, const std::string& name) {
    const auto found = values.find(name);
    // The end test must come first, since reading through the end iterator is undefined. A missing
    // name and a value of another kind both give false, so callers report them with one message.
    return found != values.end() && std::holds_alternative<K>(found->second);
}

// A numeric stat name: an identifier that no typed story value uses.
bool valid_stat_name(const StoryValues& values, const std::string& name) {
    // Stats have no declarations to look up here, so an undeclared identifier passes. Once `gold`
    // is declared as a story value, of either kind, conditions and effects on `gold` become
    // invalid.
    return is_identifier(name) && !values.contains(name);
}

bool valid_condition(const StoryValues& values, const model::Condition& condition) {
    // The comparator must match one of these spellings exactly: ">=" passes, while "=>" or "> "
    // does not.
    constexpr std::array<std::string_view, 6> comparators = {"<", ">", "==", "!=", ">=", "<="};
    return valid_stat_name(values, condition.variable) &&
           std::ranges::find(comparators, condition.comparator) != comparators.end();
}

const std::string& effect_variable(const model::StatEffect& effect) {
    // The explicit reference return type matters: plain deduction would yield a string copy, and
    // the function would then return a reference to a destroyed temporary. The result stays valid
    // as long as the effect does.
    return std::visit([](const auto& e) -> const std::string& { return e.variable; }, effect);
}

// Bindings of an option selector: option count, labels, the same names in every option, and each
// binding a valid value of a declared value's kind.
void check_select(const std::string& id, const kind::Select& select, const StoryValues& values,
                  Messages& messages) {
    const auto& options = select.options;
    if (options.empty() || options.size() > 16)
        messages.push_back("Selector " + id + " needs between 1 and 16 options");
    // The count message is already added, and front() on an empty list is undefined. A selector
    // with 17 options continues, so its options are checked too.
    if (options.empty()) return;
    // The first option sets the names for the rest, so a mismatch is reported on a later option:
    // with {a, b} then {a, c}, the second one fails.
    const auto& reference = options.front().values;
    const auto same_names = [&](const StoryValues& bindings) {
        // Both maps are sorted by name, so pairwise comparison is enough, and differing sizes also
        // give false. The bound values play no part.
        return std::ranges::equal(bindings, reference,
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    };
    for (const auto& option : options) {
        if (text::is_blank(option.label) || option.values.empty() || option.values.size() > 16 ||
            !same_names(option.values)) {
            messages.push_back("Selector " + id +
                               " options need labels and the same 1 to 16 value bindings");
        }
    }
    // A separate pass puts the label and name messages before the binding messages. Options that
    // failed above are still checked here.
    for (const auto& option : options) {
        for (const auto& [name, value] : option.values) {
            if (!valid_value_binding(values, name, value))
                messages.push_back("Selector " + id + " has an invalid binding for '" + name + "'");
        }
    }
}

// Rules of the node's effective kind.
void check_kind_rules(const model::UiNode& node, const StoryValues& values, Messages& messages) {
    const std::string& id = node.id;
    // Kinds without a branch below add no message. Image is handled in check_node, because its
    // rule needs the index and not just the declared values.
    const model::UiKind& effective = effective_kind(node);
    if (const auto* text = std::get_if<kind::Text>(&effective)) {
        // Only the failure is used; the filled text is discarded. With no declared values
        // interpolation accepts everything, so "{gold}" passes in such a project but fails once
        // some other value is declared.
        if (auto result = values::interpolate_story_values(text->text, values); !result)
            messages.push_back("Control " + id + ": " + result.error());
    } else if (const auto* input = std::get_if<kind::TextInput>(&effective)) {
        if (!declared_as<model::story_value::Text>(values, input->variable) ||
            input->max_chars < 1 || input->max_chars > 128) {
            messages.push_back("Input " + id +
                               " needs a declared text value and a character limit from 1 to 128");
        }
    } else if (const auto* select = std::get_if<kind::Select>(&effective)) {
        check_select(id, *select, values, messages);
    } else if (const auto* toggle = std::get_if<kind::Toggle>(&effective)) {
        if (!declared_as<model::story_value::Bool>(values, toggle->variable))
            messages.push_back("Toggle " + id + " needs a declared boolean value");
    }
}

// No check returns early, so one control can add several messages, in the order of the steps
// below.
void check_node(const model::UiNode& node, const ProjectIndex& index, Messages& messages) {
    const StoryValues& values = index.project().values;
    const std::string& id = node.id;
    check_kind_rules(node, values, messages);

    // These apply to every kind, so a control that shows no text still needs a size from 10 to
    // 160. A rectangle with x 0.6 and width 0.5 fails, as its right edge is near 1.1.
    if (!is_valid_stage_rect(node.rect) || !finite_in(node.text_size, 10.0f, 160.0f))
        messages.push_back("Control " + id + " has invalid bounds or text size");

    if (const auto* image = std::get_if<kind::Image>(&effective_kind(node))) {
        // An image with no asset set passes. An id that exists only under another asset kind
        // counts as missing.
        if (image->asset && !index.has_asset(*image->asset, model::AssetKind::image))
            messages.push_back("Control " + id + " references missing image " + *image->asset);
    }

    if (const model::UiAction* action = node_action(node)) {
        const auto* open = std::get_if<model::ui_action::Open>(action);
        if (open != nullptr && !index.has_screen(open->screen))
            messages.push_back("Control " + id + " references missing screen " + open->screen);
    }

    // Exactly 8, 8 and 16 pass. The three limits share one message, and the entries of an overlong
    // list are still checked below.
    if (node.requires_.size() > 8 || node.visible_when.size() > 8 || node.effects.size() > 16)
        messages.push_back("Control " + id + " has too many conditions/effects");
    for (const auto* conditions : {&node.requires_, &node.visible_when}) {
        for (const auto& condition : *conditions) {
            if (!valid_condition(values, condition))
                messages.push_back("Control " + id + " has an invalid condition");
        }
    }
    for (const auto& effect : node.effects) {
        if (!valid_stat_name(values, effect_variable(effect)))
            messages.push_back("Control " + id + " has an invalid effect");
    }

    // visible_when is left out of this test, so a control that cannot be clicked may still have
    // visibility conditions.
    if (!is_interactive(node) && (!node.effects.empty() || !node.requires_.empty())) {
        messages.push_back("Non-interactive control " + id +
                           " cannot have click effects or requirements");
    }
}

}  // namespace

void check_screens(const ProjectIndex& index, Messages& messages) {
    for (const auto& screen : index.project().screens) {
        if (text::is_blank(screen.name))
            messages.push_back("Screen " + screen.id + " needs a name");
        // 512 controls pass and 513 are reported, after which every control is checked all the
        // same.
        if (screen.nodes.size() > 512)
            messages.push_back("Screen " + screen.id + " exceeds 512 controls");
        for (const auto& node : screen.nodes) check_node(node, index, messages);
    }
}

}  // namespace sorvel::validate
