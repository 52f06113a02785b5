// Mapping the studio's look onto ImGui 1.86's style.
//
// ImGui's style is coarser than the look, so some choices are made here:
// - One FramePadding serves every frame widget (text fields, combo boxes, check boxes, sliders):
//   (8, 8) gives them the 30-point minimum height with 14-point body text, compact (8, 6) gives
//   26. Standard buttons get the look's own 12 x 7 padding (compact 10 x 5) and minimum height
//   from the kit's button wrapper (show_button), not from the style.
// - ImGui has one outline colour and width for all frames (Border, FrameBorderSize): it takes the
//   idle widgets' outline. The per-state outlines (hovered, keyboard focus) and the "open" state
//   that ImGui lacks are drawn by the kit where the studio shows them.
// - Frames (FrameBg) are text-field backgrounds: the extreme background, the hovered weak fill
//   and the pressed fill. Buttons take the idle, hovered and pressed fills; selectable and menu
//   rows (Header) the selection fill when selected, else the hovered and pressed fills.
// - Windows, popups and title bars take the window fill; menu bars the panel fill; scroll bars
//   the extreme background with grabs in the idle outline, the hovered outline and the accent.
// - Slider grabs and the keyboard-navigation highlight take the accent; check marks the idle
//   widgets' foreground; striped table rows the faint background.
// - Everything else keeps the stock palette's value.
#include "kit/imgui_style.hpp"

namespace sorvel::studio_ui {

void map_visuals(const StudioVisuals& v, ImGuiStyle& style) {
    if (v.light_base) {
        ImGui::StyleColorsLight(&style);
    } else {
        ImGui::StyleColorsDark(&style);
    }
    auto set = [&](ImGuiCol index, Rgba colour) { style.Colors[index] = to_imvec4(colour); };
    const Rgba accent = v.selection_outline.colour;
    const Rgba idle_outline = v.inactive.outline->colour;
    const Rgba hover_outline = v.hovered.outline->colour;

    set(ImGuiCol_Text, v.text);
    set(ImGuiCol_TextDisabled, v.weak_text);
    set(ImGuiCol_WindowBg, v.window_fill);
    set(ImGuiCol_PopupBg, v.window_fill);
    set(ImGuiCol_Border, v.window_outline.colour);
    set(ImGuiCol_FrameBg, v.extreme_background);
    set(ImGuiCol_FrameBgHovered, *v.hovered.weak_fill);
    set(ImGuiCol_FrameBgActive, v.pressed.fill);
    set(ImGuiCol_TitleBg, v.window_fill);
    set(ImGuiCol_TitleBgActive, v.window_fill);
    set(ImGuiCol_TitleBgCollapsed, v.window_fill);
    set(ImGuiCol_MenuBarBg, v.panel_fill);
    set(ImGuiCol_ScrollbarBg, v.extreme_background);
    set(ImGuiCol_ScrollbarGrab, idle_outline);
    set(ImGuiCol_ScrollbarGrabHovered, hover_outline);
    set(ImGuiCol_ScrollbarGrabActive, accent);
    set(ImGuiCol_CheckMark, v.inactive.foreground.colour);
    set(ImGuiCol_SliderGrab, accent);
    set(ImGuiCol_SliderGrabActive, accent);
    set(ImGuiCol_Button, v.inactive.fill);
    set(ImGuiCol_ButtonHovered, v.hovered.fill);
    set(ImGuiCol_ButtonActive, v.pressed.fill);
    set(ImGuiCol_Header, v.selection_fill);
    set(ImGuiCol_HeaderHovered, v.hovered.fill);
    set(ImGuiCol_HeaderActive, v.pressed.fill);
    set(ImGuiCol_Separator, v.noninteractive.outline->colour);
    set(ImGuiCol_SeparatorHovered, hover_outline);
    set(ImGuiCol_SeparatorActive, accent);
    set(ImGuiCol_ResizeGrip, idle_outline);
    set(ImGuiCol_ResizeGripHovered, hover_outline);
    set(ImGuiCol_ResizeGripActive, accent);
    set(ImGuiCol_Tab, v.inactive.fill);
    set(ImGuiCol_TabHovered, v.hovered.fill);
    set(ImGuiCol_TabActive, v.selection_fill);
    set(ImGuiCol_TabUnfocused, v.inactive.fill);
    set(ImGuiCol_TabUnfocusedActive, v.selection_fill);
    set(ImGuiCol_TableHeaderBg, *v.noninteractive.weak_fill);
    set(ImGuiCol_TableBorderStrong, idle_outline);
    set(ImGuiCol_TableBorderLight, idle_outline);
    set(ImGuiCol_TableRowBgAlt, v.faint_background);
    set(ImGuiCol_TextSelectedBg, v.selection_fill);
    set(ImGuiCol_NavHighlight, accent);

    style.WindowRounding = v.window_corner_radius;
    style.WindowBorderSize = v.window_outline.width;
    style.PopupRounding = v.menu_corner_radius;
    style.PopupBorderSize = v.window_outline.width;
    style.FrameRounding = *v.inactive.corner_radius;
    style.FrameBorderSize = v.inactive.outline->width;
}

ImVec2 frame_padding(const Spacing& spacing, const TextSizes& sizes) {
    return {8.0f, (spacing.min_interactive_height - sizes.body) * 0.5f};
}

void map_spacing(const Spacing& spacing, const TextSizes& sizes, ImGuiStyle& style) {
    style.ItemSpacing = {spacing.item_gap.x, spacing.item_gap.y};
    style.FramePadding = frame_padding(spacing, sizes);
    style.WindowPadding = {spacing.window_margin, spacing.window_margin};
    style.IndentSpacing = spacing.indent;
}

}  // namespace sorvel::studio_ui
