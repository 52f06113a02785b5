// The frame's draw data moved from points to whole pixels before the OpenGL back end draws it.
#pragma once

struct ImDrawData;

namespace sorvel::ui {

// Scales vertex positions, clip rectangles and the display area by the draw data's framebuffer
// scale and sets that scale to 1, so that the result rasterises exactly as before. Each clip
// rectangle is rounded to the pixel grid: a pixel is inside when its centre is. (The back end
// truncates a clip rectangle's origin and its extent separately; at a fractional scale that cut
// up to two pixels off its right and bottom, where the outlines of full-width boxes lie.)
void convert_draw_data_to_pixels(ImDrawData& draw_data);

}  // namespace sorvel::ui
