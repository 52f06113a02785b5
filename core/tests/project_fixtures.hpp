// Projects for the writer tests: the starter's shape, and one that uses every record and variant.
#pragma once

#include <cmath>
#include <limits>

#include "core/model/project.hpp"

namespace sorvel::test {

// A project in the starter's shape: every optional part at its default.
inline model::Project starter_like() {
    using namespace model;
    Project p;
    p.format_version = 1;
    p.id = "starter";
    p.title = "Starter";
    p.story = "story/main.sorvel";
    p.entry = "start";
    p.characters = {Character{"mia", "Mia", {240, 128, 64}, std::nullopt}};
    p.scenes = {
        Scene{"cafe",
              "Caf\xC3\xA9",
              {20, 24, 32},
              {SceneObject{
                  "door", "Door", {0.1F, 0.2F, 0.3F, 0.4F}, {1, 2, 3, 255}, std::nullopt, true}}}};
    p.dialogue_ui =
        DialogueUi{{0.045F, 0.7F, 0.91F, 0.25F}, {17, 23, 31, 242}, 24.0F, {149, 205, 191}};
    p.world = World{{"Morning", "Evening"},
                    {Location{"street",
                              "Street",
                              "A \"quiet\" street",
                              {Activity{"buy-coffee",
                                        "Buy a coffee",
                                        1,
                                        {{"coins", 2}},
                                        {{"coins", -2}, {"energy", 1}}}}}}};
    return p;
}

// Every component variant once, in declaration order.
inline std::vector<model::UiComponent> every_component() {
    using namespace model;
    namespace c = ui_component;
    AnimationKey shown;
    shown.time = 0.25F;
    AnimationKey faded = shown;
    faded.reveal = 0.0F;
    return {
        c::Animator{AnimatorBinding{"pop", AnimatorTrigger::Pressed, 2.0F, 0.125F}},
        c::Preference{PreferenceSetting::MusicVolume, "Music", ReaderStyle{}},
        c::HistoryList{HistoryStyle{}},
        c::SaveSlots{SaveSlotStyle{}},
        c::GameplayEffects{{gameplay_action::Give{"key", 1, false}, gameplay_action::Take{"key", 1},
                            gameplay_action::Unlock{2}, gameplay_action::Sort{},
                            gameplay_action::StartQuest{"q"}, gameplay_action::AdvanceQuest{"q", 2},
                            gameplay_action::CompleteQuest{"q"}}},
        c::InventoryGrid{4, {64, 64}, 8, {1, 2, 3, 4}, {5, 6, 7, 8}},
        c::QuestJournal{true, 18, {9, 9, 9, 9}},
        c::StoryChoices{"serif", 20, {1, 1, 1, 1}, {2, 2, 2, 2}, 6, std::nullopt, "hover"},
        c::ControlStyle{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, 12},
        c::ValueEffects{{{"met", story_value::Bool{true}}, {"name", story_value::Text{"Mia"}}}},
        c::Image{"bg",
                 std::nullopt,
                 ImageMode::Sliced,
                 {255, 255, 255, 128},
                 std::array<float, 4>{1, 2, 3, 4},
                 "h",
                 std::nullopt},
        c::Text{"Hello, {name}", 22.5F, {0, 0, 0, 255}, true, std::nullopt},
        c::Shape{ShapeKind::Ellipse,
                 {1, 2, 3, 4},
                 {5, 6, 7, 8},
                 true,
                 true,
                 {1, 1, 1, 1},
                 {0, 0, 0, 0},
                 1.5F},
        c::Layout{LayoutKind::Grid, {4, 4, 4, 4}, {2, 2}, {32, 32}, 3},
        c::Group{0.5F, true, false, true},
        c::Control{ui_kind::Toggle{"Auto", "auto"}},
        c::Animation{1.0F, true, true, {shown, faded}},
        c::Video{"intro", false, true, UiAction{ui_action::Open{"menu"}}},
    };
}

// Every record, variant and optional part at least once, with awkward texts and numbers.
inline model::Project rich() {
    using namespace model;
    Project p = starter_like();
    p.motion.clips = {MotionClip{"pop", "Pop", 0.3F, false, true, Easing::OutBounce, {}}};
    p.motion.transitions = {
        TransitionPreset{"fade", "Fade", "pop", "pop", TransitionMask::Down, {0, 0, 0, 255}}};
    p.motion.default_transition = "fade";
    p.motion.overrides = {{"scene:cafe", "fade"}};
    p.motion.scene_objects = {
        {"cafe/door", {AnimatorBinding{"pop", AnimatorTrigger::Enter, 1, 0}}}};
    p.motion.preload_scenes = 0;
    p.gameplay.items = {ItemDefinition{"key", "Key", "Opens", "key-icon", 1}};
    p.gameplay.quests = {QuestDefinition{"q", "Q", "", "mia", 2, "key"}};
    p.characters.push_back(Character{"you", "You", {0, 0, 0}, PlayerCharacter{"setup"}});
    p.characters.push_back(Character{"\t\x01", "\xE2\x80\xA8", {255, 255, 255}, PlayerCharacter{}});
    p.assets = {Asset{"bg", "Background", "images/bg.png", AssetKind::image},
                Asset{"serif", "Serif", "fonts/serif.ttf", AssetKind::font},
                Asset{"theme", "Theme", "audio/theme.ogg", AssetKind::audio},
                Asset{"intro", "Intro", "video/intro.webm", AssetKind::video}};
    p.typography = Typography{"serif", {}};
    UiNode entity;
    entity.id = "root";
    entity.name = "Root";
    entity.rect = {0, 0, 1, 1};
    entity.text_size = std::numeric_limits<float>::denorm_min();
    entity.components = every_component();
    entity.transform =
        RectTransform{{0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {100, 50}, {1, 1}, -0.0F};
    UiNode button;
    button.id = "go";
    button.name = "Go";
    button.parent = "";
    button.kind = ui_kind::Button{"Go", ui_action::Host{host_action::OpenUrl{"https://x.test/"}}};
    button.visible_when = {Condition{"coins", ">=", std::numeric_limits<std::int64_t>::min()}};
    button.requires_ = {Condition{"energy", "!=", 0}};
    button.effects = {stat_effect::Set{"coins", 3}, stat_effect::Add{"energy", -1}};
    std::vector<UiNode> nodes{entity, button};
    for (const UiKind& kind :
         {UiKind{ui_kind::Text{"t"}}, UiKind{ui_kind::Image{}}, UiKind{ui_kind::Image{"bg"}},
          UiKind{ui_kind::Hotspot{"h", ui_action::Continue{}}},
          UiKind{ui_kind::TextInput{"Name", "name", "", 12, true}},
          UiKind{ui_kind::Select{"Mood", {ValueOption{"Calm", {{"m", story_value::Text{""}}}}}}},
          UiKind{ui_kind::Button{"b", ui_action::Back{}}},
          UiKind{ui_kind::Button{"s", ui_action::Stay{}}},
          UiKind{ui_kind::Button{"j", ui_action::Jump{"end"}}},
          UiKind{ui_kind::Button{"q", ui_action::Host{host_action::Quit{}}}},
          UiKind{ui_kind::Button{"n", ui_action::Host{host_action::ResetReadingSettings{}}}}}) {
        UiNode node;
        node.id = "n" + std::to_string(nodes.size());
        node.kind = kind;
        nodes.push_back(node);
    }
    p.screens = {
        GameScreen{"menu", "Menu", {0, 0, 0, 255}, nodes, CanvasSettings{{1920, 1080}, 0.5F}},
        GameScreen{"empty", "", {}, {}, std::nullopt}};
    p.values = {{"mood", story_value::Text{"calm"}}, {"met", story_value::Bool{false}}};
    p.sprites = {Sprite{"s", "S", "bg", {0, 0, 4294967295U, 16}, {1, 2, 3, 4}, {0.5F, 0.5F}}};
    p.clips = {VideoClip{"intro", "video/intro", 30, 300, 1920, 1080, std::nullopt},
               VideoClip{"intro", "video/intro2", 24, 1, 2, 3, "theme"}};
    p.main_menu = "menu";
    p.dialogue_screen = "";
    p.history_screen = "menu";
    p.saving = SaveSettings{false, 18446744073709551615U};
    p.player_toolbar = false;
    return p;
}

}  // namespace sorvel::test
