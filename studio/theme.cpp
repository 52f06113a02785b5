// The theme rule, the built-in themes and the theme file's reader and writer.
#include "studio/theme.hpp"

#include "core/text/unicode.hpp"
#include "studio/documents.hpp"

namespace sorvel::studio {
namespace {

// A colour from its six hexadecimal digits, 0xRRGGBB.
constexpr Rgb hex(std::uint32_t value) {
    // Each cast keeps the low 8 bits of the shifted value. For 0x0d0f19 the shift by 8 leaves
    // 0x0d0f, which is cut to 0x0f.
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

// The colours are matched by position to the members of Theme, background first and success last,
// so reordering those members would silently recolour the presets.
Theme preset(std::string name, std::array<std::uint32_t, 8> colours) {
    return Theme{1,
                 std::move(name),
                 hex(colours[0]),
                 hex(colours[1]),
                 hex(colours[2]),
                 hex(colours[3]),
                 hex(colours[4]),
                 hex(colours[5]),
                 hex(colours[6]),
                 hex(colours[7])};
}

}  // namespace

std::expected<void, std::string> validate_theme(const Theme& theme) {
    if (theme.format_version != 1) return std::unexpected(std::string(unsupported_theme_version));
    // An empty name counts as blank, so one message covers both ends of the length rule. The size
    // is taken from the stored name, including outer spaces.
    if (text::is_blank(theme.name) || theme.name.size() > max_theme_name_bytes) {
        return std::unexpected(std::string(theme_name_length));
    }
    return {};
}

const std::array<Theme, 3>& theme_presets() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const std::array<Theme, 3> presets{
        preset("Midnight",
               {0x0d0f19, 0x151825, 0x1f2334, 0x353c52, 0xecf0fa, 0xa4afc6, 0xa18fff, 0x64d8b3}),
        preset("Warm Dark",
               {0x191818, 0x201e1e, 0x292625, 0x3d3835, 0xeee6dc, 0xb5a69a, 0x82cab7, 0x9bc591}),
        preset("Light",
               {0xe7eaf0, 0xf7f8fb, 0xffffff, 0xd3d9e3, 0x222b3b, 0x59687d, 0x2a62c8, 0x1f794f}),
    };
    return presets;
}

Appearance make_default_appearance() {
    Appearance appearance{theme_presets()[0], theme_presets()[0]};
    // The two members are separate copies, so this rename leaves the active theme's name alone.
    appearance.custom.name = "My theme";
    return appearance;
}

std::expected<Theme, std::string> parse_theme_json(std::string_view bytes) {
    return read_document<Theme>(bytes);
}

std::string write_theme_pretty(const Theme& theme) {
    return json::write_document(theme, json::Layout::indented);
}

}  // namespace sorvel::studio
