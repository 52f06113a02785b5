// Text helpers over the font bank and the active palette.
#include "kit/text.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "kit/imgui_style.hpp"
#include "kit/theme_application.hpp"

namespace sorvel::studio_ui {

// Measures and draws text in the proportional family. The styled helpers choose a size and a
// palette colour and hand both to show_text, which covers the text in the font bank, fetches the
// font and draws with wrapping. A path first goes through break_path, with text_size as its ruler,
// and is then drawn the same way. WrapAt and the spacing helpers change the layout state of the
// toolkit's current window, so a window must have been begun.
ImFont* proportional_font(ui::Context& context, float points) {
    return context.fonts().font(ui::proportional_family, points);
}

ImVec2 text_size(ui::Context& context, std::string_view text, float points) {
    context.fonts().cover(text);
    ImFont* font = proportional_font(context, points);
    // Without a font the width is 0 but the height is still the asked size, so a layout keeps a
    // row for the text.
    if (!font) return {0, points};
    return font->CalcTextSizeA(points, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void show_text(ui::Context& context, std::string_view text, float points, Rgba colour) {
    context.fonts().cover(text);
    ImFont* font = proportional_font(context, points);
    if (font) ImGui::PushFont(font);
    // The bank bakes each size exactly, so the font size is the one asked for at any zoom.
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(colour));
    // A wrap position set by an enclosing WrapAt stays; otherwise wrap at the available edge.
    const bool wrap_set = ImGui::GetCurrentWindow()->DC.TextWrapPos >= 0.0f;
    // To the toolkit 0 means the right edge of the content area, while a negative position, its
    // default, means no wrapping.
    if (!wrap_set) ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (!wrap_set) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    if (font) ImGui::PopFont();
}

void show_label(ui::Context& context, std::string_view text) {
    show_text(context, text, active_look(context).text_sizes.body,
              load_active_palette(context).text);
}

void show_weak(ui::Context& context, std::string_view text) {
    show_text(context, text, active_look(context).text_sizes.body,
              load_active_palette(context).muted);
}

void show_small(ui::Context& context, std::string_view text) {
    show_text(context, text, active_look(context).text_sizes.small,
              load_active_palette(context).text);
}

void show_strong(ui::Context& context, std::string_view text, float points) {
    show_text(context, text, points, load_active_palette(context).text);
}

void show_heading(ui::Context& context, std::string_view text) {
    show_text(context, text, active_look(context).text_sizes.heading,
              load_active_palette(context).text);
}

void show_caption(ui::Context& context, std::string_view text) {
    show_text(context, text, caption_points, load_active_palette(context).muted);
}

// Adds whole parts to the current line as long as the joined line fits. With a width of 6 and one
// unit per character, "/usr/local/bin" has the parts "/", "usr/", "local/" and "bin": "/usr/"
// measures 5 and stays, "/usr/local/" measures 11 and breaks, and so does "local/bin" with 9,
// which gives the lines "/usr/", "local/" and "bin".
std::string break_path(std::string_view path, float width,
                       const std::function<float(std::string_view)>& measure) {
    std::string broken;
    std::size_t line_start = 0;  // in `broken`
    std::size_t at = 0;
    while (at < path.size()) {
        // The next part: up to and including the next separator, or the rest.
        const std::size_t separator = path.find_first_of("/\\", at);
        const std::size_t end = separator == std::string_view::npos ? path.size() : separator + 1;
        const std::string_view part = path.substr(at, end - at);
        const std::string_view line(broken.data() + line_start, broken.size() - line_start);
        // An empty line takes its part whatever the width, so a part that is too wide leaves no
        // blank line before it.
        if (!line.empty() && measure(std::string(line) + std::string(part)) > width) {
            broken += '\n';
            line_start = broken.size();
        }
        broken += part;
        at = end;
    }
    return broken;
}

void show_path(ui::Context& context, std::string_view path, float points, Rgba colour) {
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const float wrap = window.DC.TextWrapPos;
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = wrap > 0.0f ? window.Pos.x - window.Scroll.x + wrap
                                    : left + ImGui::GetContentRegionAvail().x;
    const std::string broken = break_path(path, right - left, [&](std::string_view text) {
        return text_size(context, text, points).x;
    });
    show_text(context, broken, points, colour);
}

WrapAt::WrapAt(float right) {
    // The toolkit takes the wrap position in the window's own coordinates.
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    // show_path undoes this conversion: with the window at 100 scrolled by 20, a screen edge of
    // 400 is stored as 320 and read back as 100 - 20 + 320 = 400. The minimum of 1 matters because
    // 0 or less has another meaning to the toolkit.
    ImGui::PushTextWrapPos(std::max(right - window.Pos.x + window.Scroll.x, 1.0f));
}

WrapAt::~WrapAt() {
    ImGui::PopTextWrapPos();
}

void add_space(float points) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The cursor is moved directly because an item such as Dummy would bring its own item spacing
    // along.
    window->DC.CursorPos.y += points;
    window->DC.CursorMaxPos.y = ImMax(window->DC.CursorMaxPos.y, window->DC.CursorPos.y);
}

void add_row_space(float points) {
    // The empty item joins the previous one without a gap and the last SameLine adds the usual
    // one, so 12 points with a spacing of 8 put the next item 20 further right.
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::Dummy({points, 0.0f});
    ImGui::SameLine();
}

}  // namespace sorvel::studio_ui
