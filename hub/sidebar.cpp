// The side panel: brand, tagline, page buttons and the footer.
#include "hub/sidebar.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include <imgui.h>

#include "kit/buttons.hpp"
#include "kit/imgui_painter.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"

namespace sorvel::hub {

namespace {

// Draws the side panel from top to bottom with the ImGui cursor as the shared position. The brand
// and tagline come first, then a gap that shrinks in low windows, the page buttons, and a footer
// pushed down to the panel's bottom margin. The gap and the footer's start both rely on the same
// computed footer height, so a change to what the footer draws must be matched in that
// computation. Clicks are reported by writing to the caller's page and settings flag.
constexpr float brand_side = 34;
constexpr float brand_radius = 10;
constexpr float brand_icon_inset = 8;
constexpr float brand_label_points = 21;
constexpr float tagline_points = 9;

struct PageButton {
    HubPage page;
    studio_ui::StudioIcon icon;
    std::string_view label;
};
constexpr PageButton page_buttons[] = {
    {HubPage::Projects, studio_ui::StudioIcon::Folder, "Projects"},
    {HubPage::EditorVersions, studio_ui::StudioIcon::Upload, "Editor versions"},
    {HubPage::WhatsNew, studio_ui::StudioIcon::Document, "What's new"},
};

// The footer's height: the link, 12, "Settings", 12 and the version line, with the gaps between.
float footer_height(ui::Context& context) {
    using namespace studio_ui;
    // The link and the version line are measured with sample words because just the height of one
    // line counts. Three stacked items have two item gaps between them, hence gap twice.
    const StudioStyle& look = active_look(context);
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    const float link_height = text_size(context, "Wrenmoor", look.text_sizes.body).y;
    const float version_height = text_size(context, "PREVIEW", look.text_sizes.small).y;
    return link_height + gap + 12 + navigation_button_height + gap + 12 + version_height;
}

// The space between the tagline and the page buttons: 38, less (down to 8) where the panel is
// too low for its content and the footer's margin below it.
float space_before_pages(ui::Context& context) {
    using studio_ui::navigation_button_height;
    constexpr float space = 38;
    constexpr float least = 8;
    // Taken from the table, so adding a page button also adjusts the room computed below.
    constexpr float count = std::size(page_buttons);
    const float gap = ImGui::GetStyle().ItemSpacing.y;
    // With three buttons this is 3 * (button height + gap) + 2 * 8 + 8: the 8 between neighbours,
    // plus the 8 that show_sidebar adds before the footer.
    const float pages = count * (navigation_button_height + gap) + (count - 1) * 8 + 8;
    const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowHeight() - sidebar_margin;
    // Measured from the current cursor, so the brand and tagline must be drawn before this is
    // called. The result goes negative when the panel is too low.
    const float room = bottom - ImGui::GetCursorScreenPos().y - pages - footer_height(context);
    // A room of 50 gives 38, a room of 20 gives 20, and a room of -5 gives 8.
    return std::clamp(room, least, space);
}

}  // namespace

void show_brand_mark(ui::Context& context, const studio_ui::ThemePalette& palette) {
    using namespace studio_ui;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the square in the layout, because drawing through the draw list does not move the
    // cursor.
    ImGui::Dummy({brand_side, brand_side});
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(at, {at.x + brand_side, at.y + brand_side}, to_imcolour(palette.accent),
                       brand_radius);
    ImGuiPainter painter(list);
    // An inset of 8 on each side leaves an 18 by 18 icon inside the 34 square.
    paint_icon(painter,
               {{at.x + brand_icon_inset, at.y + brand_icon_inset},
                {at.x + brand_side - brand_icon_inset, at.y + brand_side - brand_icon_inset}},
               StudioIcon::Document, palette.background);
    // The label sits on the square's middle line.
    const float label_height = text_size(context, "Sorvel Editor", brand_label_points).y;
    // SameLine supplies the x to the right of the square; the y is then replaced, so a label 26
    // high would start 4 below the square's top.
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(
        {ImGui::GetCursorScreenPos().x, at.y + (brand_side - label_height) / 2});
    show_strong(context, "Sorvel Editor", brand_label_points);
    // Goes back to the left edge and below whichever is lower, the label or the square with its
    // gap. Without it, what follows could start beside the square, as the label was moved off the
    // normal line.
    ImGui::SetCursorScreenPos(
        {at.x, std::max(ImGui::GetCursorScreenPos().y,
                        at.y + brand_side + ImGui::GetStyle().ItemSpacing.y)});
}

void show_sidebar(ui::Context& context, const studio_ui::ThemePalette& palette, HubPage& page,
                  bool& settings_open, studio_ui::LinkOpener& links) {
    using namespace studio_ui;
    add_space(12);
    show_brand_mark(context, palette);
    add_space(6);
    show_text(context, "MAKE SOMETHING MEANINGFUL", tagline_points, palette.muted);
    add_space(space_before_pages(context));
    bool first = true;
    for (const PageButton& button : page_buttons) {
        if (!first) add_space(8);
        first = false;
        // The selected state is read before the click is applied, so a clicked button takes its
        // selected look on the next frame.
        if (show_icon_button(context, button.icon, button.label, page == button.page).clicked) {
            page = button.page;
        }
    }
    add_space(8);
    show_sidebar_footer(context, settings_open, links);
}

void show_sidebar_footer(ui::Context& context, bool& settings_open, studio_ui::LinkOpener& links) {
    using namespace studio_ui;
    // The toolkit lays out top-down, so the footer starts where its height ends at the bottom.
    const float bottom = ImGui::GetWindowPos().y + ImGui::GetWindowHeight() - sidebar_margin;
    // When the content already reaches past the footer's place, the footer follows it instead of
    // being drawn over it.
    const float top = std::max(ImGui::GetCursorScreenPos().y, bottom - footer_height(context));
    ImGui::SetCursorScreenPos({ImGui::GetCursorScreenPos().x, top});

    show_hyperlink(context, "Wrenmoor", maker_page, links);
    add_space(12);
    if (show_icon_button(context, StudioIcon::Layout, "Settings", false).clicked) {
        // Only ever sets the flag, so clicking again while the settings are open does not close
        // them.
        settings_open = true;
    }
    add_space(12);
    show_small(context, std::string("PREVIEW  ") + std::string(hub_version));
}

}  // namespace sorvel::hub
