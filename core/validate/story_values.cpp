// Checks of the declared typed story values and of the numeric stats that activities use, and the
// rules for ids and value bindings that several checks share.
#include "core/validate/checks.hpp"

namespace sorvel::validate {

bool record_new_identifier(IdSet& ids, std::string_view id) {
    // An invalid id is never inserted, because the left operand stops the evaluation. False
    // therefore means malformed or repeated: "door" gives true the first time and false the
    // second.
    return is_identifier(id) && ids.insert(id).second;
}

bool valid_value_binding(const std::map<std::string, model::StoryValue>& declared,
                         const std::string& name, const model::StoryValue& value) {
    const auto found = declared.find(name);
    // The index comparison matches the kind, not the content: a declared true accepts a bound
    // false, but not a Text.
    return is_valid_optional_text(value) && found != declared.end() &&
           found->second.index() == value.index();
}

void check_story_values(const model::Project& project, Messages& messages) {
    // Exceeding the limit does not end the check; each value is still examined.
    if (project.values.size() > 256)
        messages.emplace_back("A project supports at most 256 typed story values");
    for (const auto& [name, value] : project.values) {
        if (!is_identifier(name) || !is_valid_optional_text(value))
            messages.push_back("Invalid story value '" + name + "'");
    }

    for (const auto& location : project.world.locations) {
        for (const auto& activity : location.activities) {
            // A typed name used in both maps of one activity is reported twice. Only names are
            // compared; the amounts are not examined.
            for (const auto* stats : {&activity.requires_, &activity.effects}) {
                for (const auto& [name, amount] : *stats) {
                    if (project.values.contains(name)) {
                        messages.push_back("Activity " + activity.id + " uses typed story value '" +
                                           name + "' as a numeric stat");
                    }
                }
            }
        }
    }
}

}  // namespace sorvel::validate
