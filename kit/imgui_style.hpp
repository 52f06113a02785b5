// The studio's look mapped onto the toolkit's (Dear ImGui's) style.
#pragma once

#include <imgui.h>

#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

inline ImVec4 to_imvec4(Rgba c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
}

// Replaces every colour of `style` by the stock light or dark palette, then sets what the look
// names; sets the look's radii and outline widths.
void map_visuals(const StudioVisuals& visuals, ImGuiStyle& style);

// Sets the gaps, paddings, margins and indentation of `style` from the spacing; frame widgets
// get the minimum height with text of the body size.
void map_spacing(const Spacing& spacing, const TextSizes& sizes, ImGuiStyle& style);

// The frame padding that gives frame widgets (text fields, check boxes, sliders, combo boxes)
// the minimum interactive height with body text.
ImVec2 frame_padding(const Spacing& spacing, const TextSizes& sizes);

}  // namespace sorvel::studio_ui
