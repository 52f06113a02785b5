// Components of a screen control: visual pieces, behaviour and the reader-facing elements.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "core/json/schema.hpp"
#include "core/model/controls.hpp"
#include "core/model/gameplay.hpp"
#include "core/model/motion.hpp"
#include "core/model/story_values.hpp"
#include "core/model/styles.hpp"

namespace sorvel::model {

// The player setting that a preference control changes.
enum class PreferenceSetting : std::uint8_t {
    // The enumerators take the values 0 to 6 in this order, and the names table in
    // Schema<PreferenceSetting> lists its texts in the same order: MusicVolume is 4, and names[4]
    // is "MusicVolume". Insert, move or remove an entry in both places together.
    TextScale,
    TextSpeed,
    AutoDelay,
    MasterVolume,
    MusicVolume,
    EffectsVolume,
    Muted,
};

// How an image component draws its picture.
enum class ImageMode : std::uint8_t { Stretch, Fit, Fill, Sliced };

// The figure of a shape component.
enum class ShapeKind : std::uint8_t { Rectangle, Ellipse, Diamond };

// The arrangement of a layout component.
enum class LayoutKind : std::uint8_t { Horizontal, Vertical, Grid };

namespace ui_component {

using Rgba = std::array<std::uint8_t, 4>;
using FloatPair = std::array<float, 2>;
using FloatQuad = std::array<float, 4>;

// A motion clip played on a trigger.
struct Animator {
    // Animator is the first alternative of UiComponent, and std::variant default-constructs its
    // first alternative. A default UiComponent therefore holds an Animator, and can exist only if
    // AnimatorBinding has a default value.
    AnimatorBinding binding;
    // Compares member by member. If a member's type has no usable ==, the defaulted operator is
    // silently deleted, and the error appears only where components are compared.
    bool operator==(const Animator&) const = default;
};

// A control with which the player changes one reading or sound setting.
struct Preference {
    // The initialiser spares `Preference p;` an indeterminate enum value. It serves C++ code only:
    // the matching schema field is not marked defaulted.
    PreferenceSetting setting = PreferenceSetting::TextScale;
    std::string label;
    ReaderStyle style;
    bool operator==(const Preference&) const = default;
};

// The list of the dialogue shown so far.
struct HistoryList {
    // The style is wrapped in a struct of its own so that the list is a distinct alternative of
    // UiComponent, which std::visit and std::get can select by type.
    HistoryStyle style;
    bool operator==(const HistoryList&) const = default;
};

// A grid of save slots.
struct SaveSlots {
    SaveSlotStyle style;
    bool operator==(const SaveSlots&) const = default;
};

// Inventory and quest actions carried by the control, in order.
struct GameplayEffects {
    // The order of the vector is part of the value: the same two actions in the opposite order
    // compare unequal.
    std::vector<GameplayAction> actions;
    bool operator==(const GameplayEffects&) const = default;
};

// A grid of the player's inventory.
struct InventoryGrid {
    // Nothing in this type sets a lower bound, and 0 is the initial value, so code that divides by
    // the number of columns has to handle 0 itself.
    std::uint32_t columns = 0;
    // The empty braces on the array members zero every element. A std::array has no initialiser of
    // its own, so without them `InventoryGrid grid;` would hold indeterminate numbers.
    FloatPair cell{};  // width, height of one cell
    float spacing = 0.0F;
    Rgba fill{};
    Rgba text{};
    // The floats are compared exactly, with no tolerance. A NaN in cell or spacing makes a grid
    // unequal even to its own copy, which matters where == is used to detect a change.
    bool operator==(const InventoryGrid&) const = default;
};

// A list of the player's quests.
struct QuestJournal {
    bool show_completed = false;
    float text_size = 0.0F;
    Rgba color{};
    bool operator==(const QuestJournal&) const = default;
};

// The look of the choices that the story offers.
struct StoryChoices {
    std::optional<std::string> font;  // font asset id
    float size = 0.0F;
    Rgba color{};
    Rgba fill{};
    float spacing = 0.0F;
    std::optional<std::string> sprite;        // sprite id
    // Independent of `sprite`: the type allows a hover sprite without a normal one, so test each
    // before use.
    std::optional<std::string> hover_sprite;  // sprite id under the pointer
    bool operator==(const StoryChoices&) const = default;
};

// Colours and corner radius of the node's control.
struct ControlStyle {
    Rgba fill{};
    Rgba text{};
    Rgba border{};
    Rgba accent{};
    // Holds whole numbers from 0 to 255; a wider integer wraps when converted, so 256 becomes 0.
    // The radius of Shape is a different type, four floats.
    std::uint8_t radius = 0;
    bool operator==(const ControlStyle&) const = default;
};

// Typed story values set by the control, by value name.
struct ValueEffects {
    // std::map holds each name once and iterates in the order of the names, not of insertion.
    // Values added as "b" then "a" are visited as "a", "b", so no effect can rely on the order in
    // which it was added.
    std::map<std::string, StoryValue> values;
    bool operator==(const ValueEffects&) const = default;
};

// A picture from an image asset or a sprite, with optional hovered and pressed sprites.
struct Image {
    // The asset and the sprite are separate optionals, so the type admits both, either or neither.
    // Code that reads an Image has to cover all four cases.
    std::optional<std::string> asset;   // image asset id
    std::optional<std::string> sprite;  // sprite id
    ImageMode mode = ImageMode::Stretch;
    Rgba tint{};
    // An absent border differs from a border of four zeros: the two compare unequal, so do not
    // replace one with the other as a shortcut.
    std::optional<FloatQuad> border;
    std::optional<std::string> hover_sprite;
    std::optional<std::string> pressed_sprite;
    bool operator==(const Image&) const = default;
};

// A text drawn on the control; it may hold story-value placeholders.
struct Text {
    std::string text;
    float size = 0.0F;
    Rgba color{};
    bool center = false;
    std::optional<std::string> font;  // font asset id
    bool operator==(const Text&) const = default;
};

// A vector shape filled with one colour or a two-colour gradient, with a stroke.
struct Shape {
    ShapeKind kind = ShapeKind::Rectangle;
    Rgba color{};
    Rgba end_color{};
    // Turning the gradient off leaves end_color and vertical as they were, and both still count in
    // ==. Two shapes with gradient false that differ only in end_color are unequal.
    bool gradient = false;
    bool vertical = false;
    FloatQuad radius{};
    Rgba stroke{};
    float width = 0.0F;
    bool operator==(const Shape&) const = default;
};

// How the control's content is arranged.
struct Layout {
    LayoutKind kind = LayoutKind::Horizontal;
    FloatQuad padding{};
    FloatPair spacing{};
    FloatPair cell{};
    // 64 bits wide, unlike the 32-bit columns of InventoryGrid, so copying a count from here to
    // there can lose its high bits. Its schema field also names an explicit number tag.
    std::uint64_t columns = 0;
    bool operator==(const Layout&) const = default;
};

// Opacity, clipping, interactivity and visibility of the control.
struct Group {
    // A value-initialised Group has opacity 0 and is neither interactable nor visible. Code that
    // creates one for a control meant to be seen must set these members itself.
    float opacity = 0.0F;
    bool clip = false;
    bool interactable = false;
    bool visible = false;
    bool operator==(const Group&) const = default;
};

// The interaction of the control, given as a control kind.
struct Control {
    // There is no initialiser here, unlike the other enum members in these components, so UiKind
    // itself decides what a default Control holds.
    UiKind kind;
    bool operator==(const Control&) const = default;
};

// A keyframe animation of the control; key times lie within `duration`.
struct Animation {
    float duration = 0.0F;
    bool looping = false;
    bool ping_pong = false;
    // The struct does not tie the keys to the duration. Whoever shortens the duration must also
    // adjust the later keys: with keys at 0 and 2, a duration of 1 leaves the second outside.
    std::vector<AnimationKey> keys;
    bool operator==(const Animation&) const = default;
};

// A video played on the control.
struct Video {
    std::optional<std::string> asset;  // video asset id
    bool looping = false;
    bool muted = false;
    // An empty optional means that no action is given for the end of the video, so no special "do
    // nothing" action is needed.
    std::optional<UiAction> on_end;
    bool operator==(const Video&) const = default;
};

}  // namespace ui_component

// One component of a control, in declaration order.
using UiComponent =
    std::variant<ui_component::Animator, ui_component::Preference, ui_component::HistoryList,
                 ui_component::SaveSlots, ui_component::GameplayEffects,
                 ui_component::InventoryGrid, ui_component::QuestJournal,
                 ui_component::StoryChoices, ui_component::ControlStyle, ui_component::ValueEffects,
                 ui_component::Image, ui_component::Text, ui_component::Shape, ui_component::Layout,
                 ui_component::Group, ui_component::Control, ui_component::Animation,
                 ui_component::Video>;

}  // namespace sorvel::model

namespace sorvel::json {

template <>
struct Schema<model::PreferenceSetting> {
    static constexpr std::string_view name = "PreferenceSetting";
    // The explicit size catches only half of the mistakes: an eighth name fails to compile, but a
    // missing one leaves an empty string_view at the end. Change the size along with the enum.
    static constexpr std::array<std::string_view, 7> names{
        "TextScale",   "TextSpeed",     "AutoDelay", "MasterVolume",
        "MusicVolume", "EffectsVolume", "Muted"};
};
template <>
struct Schema<model::ImageMode> {
    static constexpr std::string_view name = "ImageMode";
    // These texts are capitalised like the enumerators, whereas those of AssetKind are lower case.
    // They are the spelling used in JSON, so renaming an enumerator does not require changing its
    // text.
    static constexpr std::array<std::string_view, 4> names{"Stretch", "Fit", "Fill", "Sliced"};
};
template <>
struct Schema<model::ShapeKind> {
    static constexpr std::string_view name = "ShapeKind";
    static constexpr std::array<std::string_view, 3> names{"Rectangle", "Ellipse", "Diamond"};
};
template <>
struct Schema<model::LayoutKind> {
    static constexpr std::string_view name = "LayoutKind";
    static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Grid"};
};

template <>
struct Schema<model::ui_component::Preference> {
    using T = model::ui_component::Preference;
    // This qualified name is separate from the tag "Preference" that Schema<UiComponent> gives the
    // same type; a rename has to consider both strings.
    static constexpr std::string_view name = "UiComponent::Preference";
    // Set on exactly the component types that Schema<UiComponent> lists with struct_variant.
    // Standalone records such as Character or Scene do not have it.
    static constexpr bool variant_body = true;
    // A tuple, because the member pointers differ in type: &T::setting points to an enum member
    // and &T::label to a string, which one array could not hold.
    static constexpr auto fields = std::tuple{
        field("setting", &T::setting),
        field("label", &T::label),
        field("style", &T::style),
    };
};
template <>
struct Schema<model::ui_component::HistoryList> {
    using T = model::ui_component::HistoryList;
    static constexpr std::string_view name = "UiComponent::HistoryList";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{field("style", &T::style)};
};
template <>
struct Schema<model::ui_component::SaveSlots> {
    using T = model::ui_component::SaveSlots;
    static constexpr std::string_view name = "UiComponent::SaveSlots";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{field("style", &T::style)};
};
template <>
struct Schema<model::ui_component::GameplayEffects> {
    using T = model::ui_component::GameplayEffects;
    static constexpr std::string_view name = "UiComponent::GameplayEffects";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{field("actions", &T::actions)};
};
template <>
struct Schema<model::ui_component::InventoryGrid> {
    using T = model::ui_component::InventoryGrid;
    static constexpr std::string_view name = "UiComponent::InventoryGrid";
    static constexpr bool variant_body = true;
    // The entries read across each row and then down: columns, cell, spacing, fill, text, which is
    // the order of the struct's members.
    static constexpr auto fields = std::tuple{
        field("columns", &T::columns), field("cell", &T::cell), field("spacing", &T::spacing),
        field("fill", &T::fill),       field("text", &T::text),
    };
};
template <>
struct Schema<model::ui_component::QuestJournal> {
    using T = model::ui_component::QuestJournal;
    static constexpr std::string_view name = "UiComponent::QuestJournal";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("show_completed", &T::show_completed),
        field("text_size", &T::text_size),
        field("color", &T::color),
    };
};
// The three optional texts are optional in the object form only: the array needs all seven.
template <>
struct Schema<model::ui_component::StoryChoices> {
    using T = model::ui_component::StoryChoices;
    static constexpr std::string_view name = "UiComponent::StoryChoices";
    static constexpr bool variant_body = true;
    // The array form carries no names, so position decides: font is the first element and
    // hover_sprite the seventh. Reordering these entries would change the meaning of existing
    // arrays.
    static constexpr auto fields = std::tuple{
        field("font", &T::font, optional),
        field("size", &T::size),
        field("color", &T::color),
        field("fill", &T::fill),
        field("spacing", &T::spacing),
        field("sprite", &T::sprite, optional),
        field("hover_sprite", &T::hover_sprite, optional),
    };
};
template <>
struct Schema<model::ui_component::ControlStyle> {
    using T = model::ui_component::ControlStyle;
    static constexpr std::string_view name = "UiComponent::ControlStyle";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("fill", &T::fill),     field("text", &T::text),     field("border", &T::border),
        field("accent", &T::accent), field("radius", &T::radius),
    };
};
template <>
struct Schema<model::ui_component::ValueEffects> {
    using T = model::ui_component::ValueEffects;
    static constexpr std::string_view name = "UiComponent::ValueEffects";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{field("values", &T::values)};
};
template <>
struct Schema<model::ui_component::Image> {
    using T = model::ui_component::Image;
    static constexpr std::string_view name = "UiComponent::Image";
    static constexpr bool variant_body = true;
    // All five optional members have a flag, but not the same one: asset, sprite and border are
    // `optional`, the hovered and pressed sprites `defaulted`. The C++ type does not decide the
    // flag, so choose it deliberately for a new field.
    static constexpr auto fields = std::tuple{
        field("asset", &T::asset, optional),
        field("sprite", &T::sprite, optional),
        field("mode", &T::mode),
        field("tint", &T::tint),
        field("border", &T::border, optional),
        field("hover_sprite", &T::hover_sprite, defaulted),
        field("pressed_sprite", &T::pressed_sprite, defaulted),
    };
};
template <>
struct Schema<model::ui_component::Text> {
    using T = model::ui_component::Text;
    static constexpr std::string_view name = "UiComponent::Text";
    static constexpr bool variant_body = true;
    // The font is `defaulted` here but `optional` in StoryChoices, although both members are
    // optional strings; do not copy one entry over the other.
    static constexpr auto fields = std::tuple{
        field("text", &T::text),
        field("size", &T::size),
        field("color", &T::color),
        field("center", &T::center),
        field("font", &T::font, defaulted),
    };
};
template <>
struct Schema<model::ui_component::Shape> {
    using T = model::ui_component::Shape;
    static constexpr std::string_view name = "UiComponent::Shape";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("kind", &T::kind),           field("color", &T::color),
        field("end_color", &T::end_color), field("gradient", &T::gradient),
        field("vertical", &T::vertical),   field("radius", &T::radius),
        field("stroke", &T::stroke),       field("width", &T::width),
    };
};
template <>
struct Schema<model::ui_component::Layout> {
    using T = model::ui_component::Layout;
    static constexpr std::string_view name = "UiComponent::Layout";
    static constexpr bool variant_body = true;
    // The Usize tag is spelled out for the 64-bit column count; interval_seconds of SaveSettings
    // has the same C++ type but the tag U64. The member type alone does not tell the two apart.
    static constexpr auto fields = std::tuple{
        field("kind", &T::kind),
        field("padding", &T::padding),
        field("spacing", &T::spacing),
        field("cell", &T::cell),
        field<Usize>("columns", &T::columns),
    };
};
template <>
struct Schema<model::ui_component::Group> {
    using T = model::ui_component::Group;
    static constexpr std::string_view name = "UiComponent::Group";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("opacity", &T::opacity),
        field("clip", &T::clip),
        field("interactable", &T::interactable),
        field("visible", &T::visible),
    };
};
template <>
struct Schema<model::ui_component::Animation> {
    using T = model::ui_component::Animation;
    static constexpr std::string_view name = "UiComponent::Animation";
    static constexpr bool variant_body = true;
    // No field is flagged, not even the vector of keys, whereas the fallbacks vector of Typography
    // is `defaulted`.
    static constexpr auto fields = std::tuple{
        field("duration", &T::duration),
        field("looping", &T::looping),
        field("ping_pong", &T::ping_pong),
        field("keys", &T::keys),
    };
};
template <>
struct Schema<model::ui_component::Video> {
    using T = model::ui_component::Video;
    static constexpr std::string_view name = "UiComponent::Video";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("asset", &T::asset, optional),
        field("looping", &T::looping),
        field("muted", &T::muted),
        field("on_end", &T::on_end, defaulted),
    };
};

// This comes after the schemas of the alternatives because an explicit specialisation must be
// declared before its first use. Put the Schema of a new component above this one.
template <>
struct Schema<model::UiComponent> {
    static constexpr std::string_view name = "UiComponent";
    // One entry for each of the 18 alternatives of the variant, in the same order. A new component
    // needs its type in UiComponent and an entry here. Animator and Control use newtype with a
    // pointer to their single member, so they need no field list; the other 16 use struct_variant
    // and have a Schema with fields.
    static constexpr auto variants = std::tuple{
        newtype<model::ui_component::Animator>("Animator", &model::ui_component::Animator::binding),
        struct_variant<model::ui_component::Preference>("Preference"),
        struct_variant<model::ui_component::HistoryList>("HistoryList"),
        struct_variant<model::ui_component::SaveSlots>("SaveSlots"),
        struct_variant<model::ui_component::GameplayEffects>("GameplayEffects"),
        struct_variant<model::ui_component::InventoryGrid>("InventoryGrid"),
        struct_variant<model::ui_component::QuestJournal>("QuestJournal"),
        struct_variant<model::ui_component::StoryChoices>("StoryChoices"),
        struct_variant<model::ui_component::ControlStyle>("ControlStyle"),
        struct_variant<model::ui_component::ValueEffects>("ValueEffects"),
        struct_variant<model::ui_component::Image>("Image"),
        struct_variant<model::ui_component::Text>("Text"),
        struct_variant<model::ui_component::Shape>("Shape"),
        struct_variant<model::ui_component::Layout>("Layout"),
        struct_variant<model::ui_component::Group>("Group"),
        newtype<model::ui_component::Control>("Control", &model::ui_component::Control::kind),
        struct_variant<model::ui_component::Animation>("Animation"),
        struct_variant<model::ui_component::Video>("Video"),
    };
};

}  // namespace sorvel::json
