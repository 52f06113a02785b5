// The kit's shared widgets other than buttons: a selectable label, a combo box, hover texts, a
// hyperlink, a spinner, a wrapping row and a disabled scope whose state the kit reads.
#pragma once

#include <string_view>

#include <imgui.h>

#include "kit/buttons.hpp"
#include "look/link_opener.hpp"
#include "look/painter.hpp"
#include "ui/context.hpp"

namespace sorvel::studio_ui {

// The toolkit's selectable label, sized to its text (13 points) with the button padding and at
// least the minimum interactive height; a selected label shows the selection look.
Response show_selectable(ui::Context& context, std::string_view label, bool selected);

// The toolkit's combo box showing `preview`; true while its list is open (add the entries, then
// call end_combo). While open, the box takes the look's open fill and outline, which the toolkit
// lacks.
bool begin_combo(ui::Context& context, std::string_view label, std::string_view preview);
void end_combo();

// The toolkit's hover text (call while the item is hovered), wrapped to fit in the main window.
void show_hover_text(std::string_view text);
// Hover text of an entry of the current popup (a menu): beside the popup, right of it or else
// left of it, or else above or below it, so that it never covers the popup's entries; wrapped to
// the room there and kept inside the main window.
void show_popup_entry_hover_text(std::string_view text);

// Body-size text in the hyperlink colour, underlined with a hand cursor while hovered; a click
// opens the address with the opener.
Response show_hyperlink(ui::Context& context, std::string_view label, std::string_view address,
                        LinkOpener& opener);

// The spinner's arc at time `seconds` in a square, stroked 3 points wide.
void paint_spinner(Painter& painter, RectF square, double seconds, Rgba colour);
// A turning spinner as high as an interactive widget; asks for the frames that turn it.
void show_spinner(ui::Context& context);

// Lays out items left to right and starts a new line before an item that would not fit in the
// available width. Call `next(width)` before each item with the item's width.
class WrappingRow {
public:
    WrappingRow();
    void next(float item_width);

private:
    float right_ = 0;  // screen x of the row's right edge
    bool first_ = true;
};

// While the object lives, the items added are drawn faded and ignore input when `disabled` is
// true (scopes nest: an enclosing disabled scope keeps its items disabled).
class DisabledScope {
public:
    explicit DisabledScope(bool disabled) { ImGui::BeginDisabled(disabled); }
    ~DisabledScope() { ImGui::EndDisabled(); }
    DisabledScope(const DisabledScope&) = delete;
    DisabledScope& operator=(const DisabledScope&) = delete;
};

// Whether items added now are disabled (inside a disabled scope).
bool ui_disabled();

}  // namespace sorvel::studio_ui
