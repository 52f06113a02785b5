// Opaque 8-bit colours of the studio's look: mixing, relative luminance and contrast ratio.
#pragma once

#include <cstdint>

namespace sorvel::studio_ui {

// An sRGB colour with straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Rgba white{255, 255, 255};
inline constexpr Rgba black{0, 0, 0};

// The colour whose channels are each wa × a + wb × b, in single precision with both weights as
// given (neither derived from the other), clamped to 0..255 and truncated towards zero; opaque.
Rgba mix(Rgba a, float wa, Rgba b, float wb);

// Relative luminance of the colour's red, green and blue (sRGB, as in WCAG 2); alpha is ignored.
float relative_luminance(Rgba colour);

// (max(La, Lb) + 0.05) / (min(La, Lb) + 0.05): from 1 to 21, the same whichever comes first.
float compute_contrast_ratio(Rgba a, Rgba b);

}  // namespace sorvel::studio_ui
