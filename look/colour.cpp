// Colour mixing and the WCAG 2 luminance and contrast ratio.
#include "look/colour.hpp"

#include <algorithm>
#include <cmath>

namespace sorvel::studio_ui {
namespace {

std::uint8_t mix_channel(std::uint8_t a, float wa, std::uint8_t b, float wb) {
    const float value = wa * static_cast<float>(a) + wb * static_cast<float>(b);
    // NaN cannot arise from finite weights; clamping first keeps the conversion defined.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

float linear_channel(std::uint8_t channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

Rgba mix(Rgba a, float wa, Rgba b, float wb) {
    return {mix_channel(a.r, wa, b.r, wb), mix_channel(a.g, wa, b.g, wb),
            mix_channel(a.b, wa, b.b, wb), 255};
}

float relative_luminance(Rgba colour) {
    return 0.2126f * linear_channel(colour.r) + 0.7152f * linear_channel(colour.g) +
           0.0722f * linear_channel(colour.b);
}

float compute_contrast_ratio(Rgba a, Rgba b) {
    const float la = relative_luminance(a);
    const float lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace sorvel::studio_ui
