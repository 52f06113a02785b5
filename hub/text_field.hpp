// A single-line text field bound to a std::string.
#pragma once

#include <string>
#include <string_view>

#include "ui/context.hpp"

namespace sorvel::hub {

// The toolkit's single-line text field editing `text`, with an optional hint shown while it is
// empty and a width (0: the toolkit's default). `id` must be unique in the current scope.
// Returns whether the text changed in this frame. The text's characters are baked into the fonts
// (what is typed draws from the next frame on).
bool show_text_field(ui::Context& context, std::string_view id, std::string& text,
                     std::string_view hint = {}, float width = 0);

}  // namespace sorvel::hub
