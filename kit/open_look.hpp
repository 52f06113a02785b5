// The look of a combo box or menu button whose list is open, which the toolkit lacks: the open
// fill while the widget is drawn and the open outline over it.
#pragma once

#include <imgui.h>

#include "kit/imgui_painter.hpp"
#include "kit/imgui_style.hpp"
#include "look/studio_style.hpp"

namespace sorvel::studio_ui {

// While the object lives and `open` is true, combo boxes and buttons take the open state's fill.
class OpenFill {
public:
    OpenFill(const StudioVisuals& visuals, bool open) : open_(open) {
        if (!open_) return;
        for (ImGuiCol index :
             {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_Button, ImGuiCol_ButtonHovered}) {
            ImGui::PushStyleColor(index, to_imvec4(visuals.open.fill));
        }
    }
    ~OpenFill() {
        if (open_) ImGui::PopStyleColor(4);
    }
    OpenFill(const OpenFill&) = delete;
    OpenFill& operator=(const OpenFill&) = delete;

private:
    bool open_;
};

// The open state's outline over a combo box or button of the window's draw list.
inline void paint_open_outline(ImDrawList& list, const StudioVisuals& visuals, const RectF& rect) {
    if (!visuals.open.outline) return;
    ImGuiPainter(list).rect_outline(rect, ImGui::GetStyle().FrameRounding, *visuals.open.outline);
}

}  // namespace sorvel::studio_ui
