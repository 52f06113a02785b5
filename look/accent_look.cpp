// Accent button colours: label choice by contrast, state fills, half-strength labels.
#include "look/accent_look.hpp"

#include <cmath>

namespace sorvel::studio_ui {

Rgba primary_label_colour(Rgba accent) {
    const float ratio = compute_contrast_ratio(white, accent);
    return ratio >= 4.5f ? white : dark_label;  // NaN compares false
}

Rgba painted_fill(Rgba base, const ThemePalette& p, ButtonState state) {
    switch (state) {
        case ButtonState::disabled:
            return mix(base, 0.3f, p.panel, 0.7f);
        case ButtonState::pressed:
            return mix(base, 0.8f, p.background, 0.2f);
        case ButtonState::hovered:
            return mix(base, 0.9f, p.text, 0.1f);
        case ButtonState::idle:
            break;
    }
    return {base.r, base.g, base.b, 255};
}

Rgba half_strength(Rgba colour) {
    // Our renderer blends straight (not premultiplied) alpha: halving every channel of a
    // premultiplied colour is the same colour with half its alpha.
    const auto half = static_cast<std::uint8_t>(std::lround(colour.a * 0.5));
    return {colour.r, colour.g, colour.b, half};
}

}  // namespace sorvel::studio_ui
