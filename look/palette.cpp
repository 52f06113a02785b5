// Palettes from themes.
#include "look/palette.hpp"

namespace sorvel::studio_ui {
namespace {

Rgba opaque(const studio::Rgb& c) {
    return {c[0], c[1], c[2], 255};
}

}  // namespace

ThemePalette palette_of(const studio::Theme& t) {
    // The values are matched by position and share one type, so a swapped pair would still
    // compile; keep the order of ThemePalette's members.
    return {opaque(t.background), opaque(t.panel), opaque(t.surface), opaque(t.border),
            opaque(t.text),       opaque(t.muted), opaque(t.accent),  opaque(t.success)};
}

const ThemePalette& midnight_palette() {
    // Built on the first call and kept, so the returned reference stays valid. It relies on the
    // first preset being Midnight.
    static const ThemePalette midnight = palette_of(studio::theme_presets()[0]);
    return midnight;
}

}  // namespace sorvel::studio_ui
