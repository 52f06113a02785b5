// Control kinds of screen nodes and what interactive controls do: UiKind, UiAction, HostAction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "core/json/schema.hpp"
#include "core/model/story_values.hpp"

namespace sorvel::model {

// Host commands; only OpenUrl carries a value.
namespace host_action {
// With no members, the choice of alternative in HostAction is the whole command, and two NewGame
// values are equal by definition. NewGame is also the first alternative of HostAction, so a
// default-constructed HostAction holds it; putting another type in front would change what that
// default means.
struct NewGame {
    bool operator==(const NewGame&) const = default;
};
struct Advance {
    bool operator==(const Advance&) const = default;
};
struct ToggleAuto {
    bool operator==(const ToggleAuto&) const = default;
};
struct ToggleSkip {
    bool operator==(const ToggleSkip&) const = default;
};
struct Save {
    bool operator==(const Save&) const = default;
};
struct Load {
    bool operator==(const Load&) const = default;
};
struct QuickSave {
    bool operator==(const QuickSave&) const = default;
};
struct QuickLoad {
    bool operator==(const QuickLoad&) const = default;
};
struct CloseSaves {
    bool operator==(const CloseSaves&) const = default;
};
struct ToggleSaveMode {
    bool operator==(const ToggleSaveMode&) const = default;
};
struct Settings {
    bool operator==(const Settings&) const = default;
};
struct History {
    bool operator==(const History&) const = default;
};
struct CloseMenu {
    bool operator==(const CloseMenu&) const = default;
};
struct ResetReadingSettings {
    bool operator==(const ResetReadingSettings&) const = default;
};
struct MainMenu {
    bool operator==(const MainMenu&) const = default;
};
struct Quit {
    bool operator==(const Quit&) const = default;
};
// The web address to open; the rest of the system expects a complete HTTPS address.
struct OpenUrl {
    // Compared as plain text, so two spellings of one address that differ only in letter case or a
    // trailing slash count as different commands.
    std::string url;
    bool operator==(const OpenUrl&) const = default;
};
}  // namespace host_action

// A command carried by the action Host.
using HostAction =
    std::variant<host_action::NewGame, host_action::Advance, host_action::ToggleAuto,
                 host_action::ToggleSkip, host_action::Save, host_action::Load,
                 host_action::QuickSave, host_action::QuickLoad, host_action::CloseSaves,
                 host_action::ToggleSaveMode, host_action::Settings, host_action::History,
                 host_action::CloseMenu, host_action::ResetReadingSettings, host_action::MainMenu,
                 host_action::Quit, host_action::OpenUrl>;

namespace ui_action {
// The first alternative of UiAction, so a Button or Hotspot whose action was never set carries
// Continue.
struct Continue {
    bool operator==(const Continue&) const = default;
};
// Jumps to a label of the story script.
struct Jump {
    // Kept as the label's name rather than a resolved position, so renaming a label in the script
    // means changing the actions that name it too.
    std::string label;
    bool operator==(const Jump&) const = default;
};
// Opens a game screen, by its id.
struct Open {
    std::string screen;
    bool operator==(const Open&) const = default;
};
// Unlike Open it carries no screen id, so the place to return to has to come from whatever handles
// the action.
struct Back {
    bool operator==(const Back&) const = default;
};
struct Stay {
    bool operator==(const Stay&) const = default;
};
// Nests one variant in another. Opening a web address is a UiAction holding Host, whose command
// holds OpenUrl, whose url is the text, so code that branches on UiAction has to branch a second
// time on command. A default-constructed Host carries NewGame.
struct Host {
    HostAction command;
    bool operator==(const Host&) const = default;
};
}  // namespace ui_action

// What activating a button or a hotspot does, and what a video does when it ends.
using UiAction = std::variant<ui_action::Continue, ui_action::Jump, ui_action::Open,
                              ui_action::Back, ui_action::Stay, ui_action::Host>;

namespace ui_kind {
// A plain node whose behaviour comes from its components.
struct Entity {
    // Entity comes first in UiKind, so a default-constructed kind is a plain node rather than a
    // control.
    bool operator==(const Entity&) const = default;
};
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
// Shows an image asset, or nothing.
struct Image {
    // An absent asset and an empty string are different values that compare unequal, so reset the
    // optional to show nothing instead of assigning "".
    std::optional<std::string> asset;
    bool operator==(const Image&) const = default;
};
// Has the same members as Hotspot but is a separate type, so UiKind remembers which of the two a
// node is, and a Button never equals a Hotspot even with the same label and action.
// InteractiveControlBody relies on both structs naming these members label and action.
struct Button {
    std::string label;
    UiAction action;
    bool operator==(const Button&) const = default;
};
struct Hotspot {
    std::string label;
    UiAction action;
    bool operator==(const Hotspot&) const = default;
};
// An input bound to a text story value.
struct TextInput {
    std::string label;
    std::string variable;
    std::string placeholder;
    // Zero is only the starting value in memory; the schema entry for this member has no defaulted
    // marker that would let a document leave it out.
    std::uint64_t max_chars = 0;
    bool required = false;
    bool operator==(const TextInput&) const = default;
};
// An option selector; each option binds story values.
struct Select {
    std::string label;
    // Equality compares the options in order, so two selectors with the same options arranged
    // differently are not equal.
    std::vector<ValueOption> options;
    bool operator==(const Select&) const = default;
};
// A toggle bound to a boolean story value.
struct Toggle {
    std::string label;
    std::string variable;
    bool operator==(const Toggle&) const = default;
};
}  // namespace ui_kind

// The kind of a screen node: Entity, or one of the controls that make the node itself a control.
using UiKind = std::variant<ui_kind::Entity, ui_kind::Text, ui_kind::Image, ui_kind::Button,
                            ui_kind::Hotspot, ui_kind::TextInput, ui_kind::Select, ui_kind::Toggle>;

}  // namespace sorvel::model

namespace sorvel::json {

// Pairs each command type with its name in documents. A new command needs its struct, an
// alternative in HostAction and an entry here; the entries follow the order of the variant, which
// makes a forgotten one easy to spot. Renaming a string changes the document format even when the
// C++ type keeps its name.
template <>
struct Schema<model::HostAction> {
    static constexpr std::string_view name = "HostAction";
    static constexpr auto variants = std::tuple{
        unit<model::host_action::NewGame>("NewGame"),
        unit<model::host_action::Advance>("Advance"),
        unit<model::host_action::ToggleAuto>("ToggleAuto"),
        unit<model::host_action::ToggleSkip>("ToggleSkip"),
        unit<model::host_action::Save>("Save"),
        unit<model::host_action::Load>("Load"),
        unit<model::host_action::QuickSave>("QuickSave"),
        unit<model::host_action::QuickLoad>("QuickLoad"),
        unit<model::host_action::CloseSaves>("CloseSaves"),
        unit<model::host_action::ToggleSaveMode>("ToggleSaveMode"),
        unit<model::host_action::Settings>("Settings"),
        unit<model::host_action::History>("History"),
        unit<model::host_action::CloseMenu>("CloseMenu"),
        unit<model::host_action::ResetReadingSettings>("ResetReadingSettings"),
        unit<model::host_action::MainMenu>("MainMenu"),
        unit<model::host_action::Quit>("Quit"),
        newtype<model::host_action::OpenUrl>("OpenUrl", &model::host_action::OpenUrl::url),
    };
};

// Alternatives without members are listed with unit, and those with a single member with newtype,
// which takes a pointer to that member. For Host the member is itself a variant, so its contents
// are described by the HostAction schema above; giving any of these structs a second member would
// no longer fit a newtype entry.
template <>
struct Schema<model::UiAction> {
    static constexpr std::string_view name = "UiAction";
    static constexpr auto variants = std::tuple{
        unit<model::ui_action::Continue>("Continue"),
        newtype<model::ui_action::Jump>("Jump", &model::ui_action::Jump::label),
        newtype<model::ui_action::Open>("Open", &model::ui_action::Open::screen),
        unit<model::ui_action::Back>("Back"),
        unit<model::ui_action::Stay>("Stay"),
        newtype<model::ui_action::Host>("Host", &model::ui_action::Host::command),
    };
};

template <>
struct Schema<model::ui_kind::Text> {
    static constexpr std::string_view name = "UiKind::Text";
    // Set in each schema that UiKind lists through struct_variant. Entity has no members and is
    // listed with unit, so it has no schema of its own.
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{field("text", &model::ui_kind::Text::text)};
};

template <>
struct Schema<model::ui_kind::Image> {
    static constexpr std::string_view name = "UiKind::Image";
    static constexpr bool variant_body = true;
    // The optional marker goes with the std::optional member: a picture may be absent here, while
    // the other controls' fields carry no such marker.
    static constexpr auto fields =
        std::tuple{field("asset", &model::ui_kind::Image::asset, optional)};
};

// Buttons and hotspots share one field table.
template <class Control>
struct InteractiveControlBody {
    static constexpr bool variant_body = true;
    // The member pointers depend on Control, so for Button the first entry is &Button::label and
    // for Hotspot it is &Hotspot::label. A field added here must exist under the same name in both
    // structs, or the schema that lacks it fails to compile.
    static constexpr auto fields = std::tuple{
        field("label", &Control::label),
        field("action", &Control::action),
    };
};
// Inherits variant_body and fields as static members, so lookups through the schema find them as
// if declared here. Only the name differs between the two controls and is therefore given in each
// specialisation.
template <>
struct Schema<model::ui_kind::Button> : InteractiveControlBody<model::ui_kind::Button> {
    static constexpr std::string_view name = "UiKind::Button";
};
template <>
struct Schema<model::ui_kind::Hotspot> : InteractiveControlBody<model::ui_kind::Hotspot> {
    static constexpr std::string_view name = "UiKind::Hotspot";
};

template <>
struct Schema<model::ui_kind::TextInput> {
    static constexpr std::string_view name = "UiKind::TextInput";
    static constexpr bool variant_body = true;
    // max_chars names Usize explicitly as its template argument, while the other entries let field
    // work from the member pointer alone; keep that argument if the entry is moved or copied.
    static constexpr auto fields = std::tuple{
        field("label", &model::ui_kind::TextInput::label),
        field("variable", &model::ui_kind::TextInput::variable),
        field("placeholder", &model::ui_kind::TextInput::placeholder),
        field<Usize>("max_chars", &model::ui_kind::TextInput::max_chars),
        field("required", &model::ui_kind::TextInput::required),
    };
};

template <>
struct Schema<model::ui_kind::Select> {
    static constexpr std::string_view name = "UiKind::Select";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("label", &model::ui_kind::Select::label),
        field("options", &model::ui_kind::Select::options),
    };
};

// Describes only the label and the name of the bound value. The on or off state is not part of the
// control, so it has no entry here.
template <>
struct Schema<model::ui_kind::Toggle> {
    static constexpr std::string_view name = "UiKind::Toggle";
    static constexpr bool variant_body = true;
    static constexpr auto fields = std::tuple{
        field("label", &model::ui_kind::Toggle::label),
        field("variable", &model::ui_kind::Toggle::variable),
    };
};

// Joins the bodies above to their names in documents. The short string, such as "Button", selects
// the alternative, while the schema's own name is the qualified "UiKind::Button". A new control
// needs a struct, an alternative in UiKind, a body schema if it has members, and an entry here.
template <>
struct Schema<model::UiKind> {
    static constexpr std::string_view name = "UiKind";
    static constexpr auto variants = std::tuple{
        unit<model::ui_kind::Entity>("Entity"),
        struct_variant<model::ui_kind::Text>("Text"),
        struct_variant<model::ui_kind::Image>("Image"),
        struct_variant<model::ui_kind::Button>("Button"),
        struct_variant<model::ui_kind::Hotspot>("Hotspot"),
        struct_variant<model::ui_kind::TextInput>("TextInput"),
        struct_variant<model::ui_kind::Select>("Select"),
        struct_variant<model::ui_kind::Toggle>("Toggle"),
    };
};

}  // namespace sorvel::json
