// A single-line text field over the toolkit's text input, growing the string as it is typed.
#include "hub/text_field.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace sorvel::hub {

bool show_text_field(ui::Context& context, std::string_view id, std::string& text,
                     std::string_view hint, float width) {
    const std::string label = "##" + std::string(id);
    const std::string hint_text(hint);
    if (width > 0) ImGui::SetNextItemWidth(width);
    const bool changed = ImGui::InputTextWithHint(label.c_str(), hint_text.c_str(), &text);
    context.fonts().cover(hint);
    context.fonts().cover(text);
    return changed;
}

}  // namespace sorvel::hub
