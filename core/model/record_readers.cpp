// The model's reader entry points, one per record and enumeration. They are defined here, once,
// so that the generic readers are expanded in this file rather than in every file that includes
// the model.
#include "core/model/cast.hpp"
#include "core/model/components.hpp"
#include "core/model/controls.hpp"
#include "core/model/gameplay.hpp"
#include "core/model/media.hpp"
#include "core/model/motion.hpp"
#include "core/model/project.hpp"
#include "core/model/screens.hpp"
#include "core/model/story_values.hpp"
#include "core/model/styles.hpp"
#include "core/model/world.hpp"

namespace sorvel::model {

// Lets callers read one model value from JSON text through a plain function, while the work is
// done by the generic json::read_value. The static type of `out` picks the expansion, and through
// it the Schema that names the members, so the bodies look alike yet read different types. The
// reader and the destination both belong to the caller and are passed on by reference, with no
// temporary and no state kept between calls. The returned bool is read_value's own. Nothing here
// resets `out` first or restores it after a failure, so callers should check the result before
// using it.
bool read_player_character(json::TextReader& r, PlayerCharacter& out) {
    return json::read_value(r, out);
}
bool read_character(json::TextReader& r, Character& out) {
    return json::read_value(r, out);
}
bool read_scene_object(json::TextReader& r, SceneObject& out) {
    return json::read_value(r, out);
}
bool read_scene(json::TextReader& r, Scene& out) {
    return json::read_value(r, out);
}
bool read_asset_kind(json::TextReader& r, AssetKind& out) {
    return json::read_value(r, out);
}
bool read_asset(json::TextReader& r, Asset& out) {
    return json::read_value(r, out);
}
bool read_dialogue_ui(json::TextReader& r, DialogueUi& out) {
    return json::read_value(r, out);
}
bool read_typography(json::TextReader& r, Typography& out) {
    return json::read_value(r, out);
}
bool read_save_settings(json::TextReader& r, SaveSettings& out) {
    return json::read_value(r, out);
}

// PreferenceSetting and ui_component::Preference are separate types with separate entry points;
// the argument's type, not the function's name, decides which is read.
bool read_preference_setting(json::TextReader& r, PreferenceSetting& out) {
    return json::read_value(r, out);
}
bool read_image_mode(json::TextReader& r, ImageMode& out) {
    return json::read_value(r, out);
}
bool read_shape_kind(json::TextReader& r, ShapeKind& out) {
    return json::read_value(r, out);
}
bool read_layout_kind(json::TextReader& r, LayoutKind& out) {
    return json::read_value(r, out);
}
bool read_ui_component_preference(json::TextReader& r, ui_component::Preference& out) {
    return json::read_value(r, out);
}
bool read_ui_component_history_list(json::TextReader& r, ui_component::HistoryList& out) {
    return json::read_value(r, out);
}
bool read_ui_component_save_slots(json::TextReader& r, ui_component::SaveSlots& out) {
    return json::read_value(r, out);
}
bool read_ui_component_gameplay_effects(json::TextReader& r, ui_component::GameplayEffects& out) {
    return json::read_value(r, out);
}
bool read_ui_component_inventory_grid(json::TextReader& r, ui_component::InventoryGrid& out) {
    return json::read_value(r, out);
}
bool read_ui_component_quest_journal(json::TextReader& r, ui_component::QuestJournal& out) {
    return json::read_value(r, out);
}
bool read_ui_component_story_choices(json::TextReader& r, ui_component::StoryChoices& out) {
    return json::read_value(r, out);
}
bool read_ui_component_control_style(json::TextReader& r, ui_component::ControlStyle& out) {
    return json::read_value(r, out);
}
bool read_ui_component_value_effects(json::TextReader& r, ui_component::ValueEffects& out) {
    return json::read_value(r, out);
}
// ui_component::Image is a different type from ui_kind::Image, so the namespace in the parameter
// selects the expansion; dropping it would change or break the lookup.
bool read_ui_component_image(json::TextReader& r, ui_component::Image& out) {
    return json::read_value(r, out);
}
bool read_ui_component_text(json::TextReader& r, ui_component::Text& out) {
    return json::read_value(r, out);
}
bool read_ui_component_shape(json::TextReader& r, ui_component::Shape& out) {
    return json::read_value(r, out);
}
bool read_ui_component_layout(json::TextReader& r, ui_component::Layout& out) {
    return json::read_value(r, out);
}
bool read_ui_component_group(json::TextReader& r, ui_component::Group& out) {
    return json::read_value(r, out);
}
bool read_ui_component_animation(json::TextReader& r, ui_component::Animation& out) {
    return json::read_value(r, out);
}
bool read_ui_component_video(json::TextReader& r, ui_component::Video& out) {
    return json::read_value(r, out);
}
// Reads the element type of UiNode::components, whereas the functions above take one specific type
// from the ui_component namespace.
bool read_ui_component(json::TextReader& r, UiComponent& out) {
    return json::read_value(r, out);
}

bool read_host_action(json::TextReader& r, HostAction& out) {
    return json::read_value(r, out);
}
bool read_ui_action(json::TextReader& r, UiAction& out) {
    return json::read_value(r, out);
}
// Reads the type of UiNode::kind, a member whose schema entry is not marked defaulted.
bool read_ui_kind(json::TextReader& r, UiKind& out) {
    return json::read_value(r, out);
}
// Takes ui_kind::Text, which is unrelated to ui_component::Text and story_value::Text despite the
// shared short name.
bool read_ui_kind_text(json::TextReader& r, ui_kind::Text& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_image(json::TextReader& r, ui_kind::Image& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_button(json::TextReader& r, ui_kind::Button& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_hotspot(json::TextReader& r, ui_kind::Hotspot& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_text_input(json::TextReader& r, ui_kind::TextInput& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_select(json::TextReader& r, ui_kind::Select& out) {
    return json::read_value(r, out);
}
bool read_ui_kind_toggle(json::TextReader& r, ui_kind::Toggle& out) {
    return json::read_value(r, out);
}

bool read_item_definition(json::TextReader& r, ItemDefinition& out) {
    return json::read_value(r, out);
}
bool read_inventory_config(json::TextReader& r, InventoryConfig& out) {
    return json::read_value(r, out);
}
bool read_quest_definition(json::TextReader& r, QuestDefinition& out) {
    return json::read_value(r, out);
}
bool read_gameplay(json::TextReader& r, Gameplay& out) {
    return json::read_value(r, out);
}
// Takes the general GameplayAction; the functions after it take single types from the
// gameplay_action namespace, for callers that already know which one they want.
bool read_gameplay_action(json::TextReader& r, GameplayAction& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_give(json::TextReader& r, gameplay_action::Give& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_take(json::TextReader& r, gameplay_action::Take& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_unlock(json::TextReader& r, gameplay_action::Unlock& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_start_quest(json::TextReader& r, gameplay_action::StartQuest& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_advance_quest(json::TextReader& r, gameplay_action::AdvanceQuest& out) {
    return json::read_value(r, out);
}
bool read_gameplay_action_complete_quest(json::TextReader& r, gameplay_action::CompleteQuest& out) {
    return json::read_value(r, out);
}

bool read_sprite(json::TextReader& r, Sprite& out) {
    return json::read_value(r, out);
}
bool read_video_clip(json::TextReader& r, VideoClip& out) {
    return json::read_value(r, out);
}

bool read_easing(json::TextReader& r, Easing& out) {
    return json::read_value(r, out);
}
bool read_transition_mask(json::TextReader& r, TransitionMask& out) {
    return json::read_value(r, out);
}
bool read_animator_trigger(json::TextReader& r, AnimatorTrigger& out) {
    return json::read_value(r, out);
}
bool read_animation_key(json::TextReader& r, AnimationKey& out) {
    return json::read_value(r, out);
}
bool read_motion_clip(json::TextReader& r, MotionClip& out) {
    return json::read_value(r, out);
}
bool read_animator_binding(json::TextReader& r, AnimatorBinding& out) {
    return json::read_value(r, out);
}
bool read_transition_preset(json::TextReader& r, TransitionPreset& out) {
    return json::read_value(r, out);
}
bool read_motion_library(json::TextReader& r, MotionLibrary& out) {
    return json::read_value(r, out);
}

// Counterpart of write_project_pretty and write_project_compact. Their outputs differ only in
// whitespace outside strings, which JSON ignores, so one reader serves both layouts.
bool read_project(json::TextReader& r, Project& out) {
    return json::read_value(r, out);
}
bool read_pending_save(json::TextReader& r, PendingSave& out) {
    return json::read_value(r, out);
}

bool read_rect_transform(json::TextReader& r, RectTransform& out) {
    return json::read_value(r, out);
}
bool read_canvas_settings(json::TextReader& r, CanvasSettings& out) {
    return json::read_value(r, out);
}
// The key `requires` fills requires_, since the plain word is a C++ keyword. A true result says
// nothing about whether `parent` names an existing node; that check belongs to the caller.
bool read_ui_node(json::TextReader& r, UiNode& out) {
    return json::read_value(r, out);
}
// `nodes` is a vector, so it can hold two nodes with the same id. Only `canvas` is marked
// defaulted, and an empty optional means the screen has no canvas settings.
bool read_game_screen(json::TextReader& r, GameScreen& out) {
    return json::read_value(r, out);
}

// A fresh StoryValue already holds its first alternative, an empty Text, so only the returned bool
// tells a failed read from a real empty text.
bool read_story_value(json::TextReader& r, StoryValue& out) {
    return json::read_value(r, out);
}
// The values land in a std::map, so iteration follows the names' sort order, not the text's: "b"
// then "a" comes back as "a", "b".
bool read_value_option(json::TextReader& r, ValueOption& out) {
    return json::read_value(r, out);
}
// Success does not mean the comparator is a recognised one: "=>" is kept like any other text, so
// evaluation has to deal with unknown comparators.
bool read_condition(json::TextReader& r, Condition& out) {
    return json::read_value(r, out);
}
bool read_stat_effect(json::TextReader& r, StatEffect& out) {
    return json::read_value(r, out);
}
// Set and Add share one field table, so the same members fit both and only the type gives the
// number its meaning. With value -5 and a stat at 20, Set leaves -5 while Add leaves 15.
bool read_stat_effect_set(json::TextReader& r, stat_effect::Set& out) {
    return json::read_value(r, out);
}
bool read_stat_effect_add(json::TextReader& r, stat_effect::Add& out) {
    return json::read_value(r, out);
}

// Every field is marked defaulted, with the fallbacks in the member initialisers, such as size 26
// and radius 8. Changing an initialiser therefore alters styles that leave that field unset.
bool read_reader_style(json::TextReader& r, ReaderStyle& out) {
    return json::read_value(r, out);
}
bool read_history_style(json::TextReader& r, HistoryStyle& out) {
    return json::read_value(r, out);
}
// Every field is defaulted here too, and the initial 3 columns by 2 rows give 6 slots.
bool read_save_slot_style(json::TextReader& r, SaveSlotStyle& out) {
    return json::read_value(r, out);
}

// Here `requires` is a map from stat to amount, not the list of Condition used by UiNode, so a
// stat can have just one required amount. Neither map is marked defaulted.
bool read_activity(json::TextReader& r, Activity& out) {
    return json::read_value(r, out);
}
bool read_location(json::TextReader& r, Location& out) {
    return json::read_value(r, out);
}
// Slot names keep their order in a vector, and that order is the order of the day, so sorting them
// would change the meaning.
bool read_world(json::TextReader& r, World& out) {
    return json::read_value(r, out);
}

}  // namespace sorvel::model
