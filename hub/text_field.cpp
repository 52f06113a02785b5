// A single-line text field over the toolkit's text input, growing the string as it is typed.
#include "hub/text_field.hpp"

#include <imgui.h>

namespace sorvel::hub {

namespace {

// The toolkit asks for a larger buffer while typing: the string grows and hands back its data.
int resize_string(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<std::size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

}  // namespace

bool show_text_field(std::string_view id, std::string& text, std::string_view hint, float width) {
    const std::string label = "##" + std::string(id);
    const std::string hint_text(hint);
    if (width > 0) ImGui::SetNextItemWidth(width);
    return ImGui::InputTextWithHint(label.c_str(), hint_text.c_str(), text.data(),
                                    text.capacity() + 1, ImGuiInputTextFlags_CallbackResize,
                                    resize_string, &text);
}

}  // namespace sorvel::hub
