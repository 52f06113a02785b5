// Colour themes: the Theme record and its JSON form, the theme rule, the built-in themes and the
// default appearance.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "core/json/schema.hpp"

namespace sorvel::studio {

// Red, green and blue; drawn fully opaque.
using Rgb = std::array<std::uint8_t, 3>;

// A named palette of eight colours.
struct Theme {
    std::uint32_t format_version = 1;  // only 1 is valid
    std::string name;                  // 1 to 80 bytes, not blank
    Rgb background{};
    Rgb panel{};
    Rgb surface{};
    Rgb border{};
    Rgb text{};
    Rgb muted{};
    Rgb accent{};
    Rgb success{};

    bool operator==(const Theme&) const = default;
};

// The theme the interface is drawn with and the user's own palette.
struct Appearance {
    Theme active;
    Theme custom;

    bool operator==(const Appearance&) const = default;
};

inline constexpr std::string_view unsupported_theme_version = "Unsupported theme version";
inline constexpr std::string_view theme_name_length = "Theme name must contain 1 to 80 bytes";
inline constexpr std::size_t max_theme_name_bytes = 80;

// Nothing when the theme passes, else the message of the first rule broken: the version, then the
// name (not blank after trimming Unicode white space; at most 80 bytes as stored).
[[nodiscard]] std::expected<void, std::string> validate_theme(const Theme& theme);

// "Midnight", "Warm Dark" and "Light", in that order.
const std::array<Theme, 3>& theme_presets();

// Active "Midnight"; custom "My theme" with the Midnight colours.
Appearance make_default_appearance();

// A theme file's bytes as a Theme (every key required, other keys refused); the error is the
// reader's message with " at line L column C". The theme rule is not applied.
[[nodiscard]] std::expected<Theme, std::string> parse_theme_json(std::string_view bytes);

// The theme file's text: the theme as an indented JSON object; themes always write.
std::string write_theme_pretty(const Theme& theme);

}  // namespace sorvel::studio

namespace sorvel::json {

template <>
struct Schema<studio::Theme> {
    static constexpr std::string_view name = "Theme";
    static constexpr bool refuse_unknown_keys = true;
    static constexpr auto fields = std::tuple{
        field("format_version", &studio::Theme::format_version),
        field("name", &studio::Theme::name),
        field("background", &studio::Theme::background),
        field("panel", &studio::Theme::panel),
        field("surface", &studio::Theme::surface),
        field("border", &studio::Theme::border),
        field("text", &studio::Theme::text),
        field("muted", &studio::Theme::muted),
        field("accent", &studio::Theme::accent),
        field("success", &studio::Theme::success),
    };
};

// Other keys are skipped; both themes are required.
template <>
struct Schema<studio::Appearance> {
    static constexpr std::string_view name = "Appearance";
    static constexpr auto fields = std::tuple{
        field("active", &studio::Appearance::active),
        field("custom", &studio::Appearance::custom),
    };
};

}  // namespace sorvel::json
