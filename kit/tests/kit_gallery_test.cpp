// The kit gallery: every kit widget drawn on a real window in a theme (on the test's time),
// captured to a PNG in the build folder for a reviewer to look at, with pixel probes at opaque
// fills.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/platform/files.hpp"
#include "kit/box.hpp"
#include "kit/buttons.hpp"
#include "kit/fonts.hpp"
#include "kit/imgui_painter.hpp"
#include "kit/imgui_style.hpp"
#include "kit/tests/test_palettes.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"
#include "look/accent_look.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/window/stepped_time.hpp"
#include "ui/app.hpp"
#include "ui/image_file.hpp"

namespace sorvel::studio_ui {
namespace {

// All layout here is in points; check_gallery turns them into pixels from the width of the
// captured image.
constexpr float window_width = 1180;
constexpr float window_height = 760;
constexpr float sidebar_width = 220;

// A point of the gallery that must show an exact colour.
struct Probe {
    // Compared as text with the names in check_gallery's `fixed` list, so both places must spell
    // it alike.
    std::string what;
    // In window points, not pixels.
    Vec2f at;
    Rgba colour;
};

// show_hyperlink needs an opener; this one does nothing, so drawing the links has no effect
// outside the window.
class NoLinks final : public LinkOpener {
public:
    void open(std::string_view) override {}
    void show_folder(std::string_view) override {}
};

// A window filling a part of the main window, with its own fill and margin.
class Panel {
public:
    // The toolkit reads position, size, padding and fill at Begin, so they are all set before it.
    // Each push here has its pop in the destructor: one colour and three style variables.
    Panel(const char* name, float x, float width, Rgba fill, float margin) {
        ImGui::SetNextWindowPos({x, 0});
        ImGui::SetNextWindowSize({width, window_height});
        ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec4(fill));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {margin, margin});
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        ImGui::Begin(name, nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus);
    }
    // Ends the window before restoring the style it was begun with. The 3 counts the padding,
    // rounding and border pushes, and must change together with them.
    ~Panel() {
        ImGui::End();
        ImGui::PopStyleVar(3);
        ImGui::PopStyleColor();
    }
};

// Dummy reserves a square in the layout, and the icon is then painted over the rectangle that item
// received. The row has to be asked before each item, because it decides whether the item stays on
// the line.
void paint_icons(float side, Rgba colour) {
    WrappingRow row;
    for (int n = 0; n < studio_icon_count; ++n) {
        row.next(side);
        ImGui::Dummy({side, side});
        ImGuiPainter painter = window_painter();
        paint_icon(painter, to_rect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()),
                   static_cast<StudioIcon>(n), colour);
    }
}

// Point `inset` left of the rectangle's right edge, on its middle line: inside the fill, clear of
// the outline, the icon and the label.
Vec2f right_middle(const RectF& rect, float inset) {
    // For a rectangle from x 10 to 210, an inset of 6 gives x 204.
    return {rect.max.x - inset, rect.centre().y};
}

// Runs anew in every frame. The probes are taken from the rectangles this frame's layout produced,
// so they follow the widgets when sizes or texts change.
std::vector<Probe> draw_gallery(ui::Context& context) {
    const ThemePalette p = load_active_palette(context);
    // Static, so one opener serves every frame and both panels.
    static NoLinks links;
    std::vector<Probe> probes;
    {
        Panel sidebar("Sidebar", 0, sidebar_width, p.panel, 22);
        show_strong(context, "Kit gallery", 21);
        add_space(24);
        // Selected, so that its fill can be probed; the response is kept for its rectangle.
        const Response selected = show_icon_button(context, StudioIcon::Folder, "Projects", true);
        add_space(8);
        show_icon_button(context, StudioIcon::Upload, "Editor versions", false);
        add_space(8);
        show_icon_button(context, StudioIcon::Document, "What's new", false);
        add_space(8);
        show_icon_button(context, StudioIcon::Layout, "A settings entry whose label is long",
                         false);
        add_space(12);
        show_hyperlink(context, "Wrenmoor", "https://example.invalid/", links);
        probes.push_back({"selected navigation", right_middle(selected.rect, 6),
                          active_look(context).visuals.selection_fill});
        // Comes to (110, 730): the middle of the sidebar, 30 points above its lower edge and below
        // its last entry.
        probes.push_back({"sidebar", {sidebar_width / 2, window_height - 30}, p.panel});
    }
    {
        // Starts at 220 and is 960 wide, so the two panels together fill the 1180 points without
        // overlapping.
        Panel page("Page", sidebar_width, window_width - sidebar_width, p.background, 32);
        show_strong(context, "Widget kit", 32);
        add_space(7);
        show_text(context, "Every icon at 15 and 48 points, buttons, caption, frame, link.", 14,
                  p.muted);
        add_space(12);
        paint_icons(15, p.text);
        paint_icons(48, p.accent);
        add_space(12);

        const Response primary = show_accent_button(context, StudioIcon::Plus, "New project", true);
        ImGui::SameLine();
        show_accent_button(context, StudioIcon::Folder, "Add project", false);
        ImGui::SameLine();
        Response disabled;
        {
            // The braces end the disabled state before the next buttons are drawn. `disabled` is
            // declared outside them because its rectangle is needed for a probe further down.
            DisabledScope scope(true);
            disabled = show_accent_button(context, StudioIcon::Upload, "Install version", true);
        }
        ImGui::SameLine();
        show_accent_button(context, StudioIcon::Play, "", true);
        ImGui::SameLine();
        show_button(context, "Dismiss");
        probes.push_back({"primary button", right_middle(primary.rect, 4), p.accent});
        // The expected colour comes from painted_fill, so this works in any theme; the Midnight
        // test also pins the result to a literal value.
        probes.push_back({"disabled primary", right_middle(disabled.rect, 4),
                          painted_fill(p.accent, p, ButtonState::disabled)});

        show_caption(context, "A caption: 11 points, muted, wrapping like any label.");
        add_space(10);
        {
            Box card({.fill = p.surface,
                      .outline = Stroke{1, p.border},
                      .corner_radius = 7,
                      .margin = 12});
            // The page leaves 960 - 2 * 32 = 896 points, the card's margins take 24 and this 2
            // more, so the content is at least 870 wide. The max keeps the width from going
            // negative in a narrow space.
            card.set_min_content_width(std::max(Box::available_width() - 2, 0.0f));
            show_strong(context, "A framed card", 12);
            add_space(4);
            show_label(context, "Body text inside a frame with a 12-point margin.");
            show_small(context, "Small text: 11.5 points.");
        }
        add_space(10);
        show_hyperlink(context, "Read more", "https://example.invalid/news", links);
        ImGui::SameLine();
        show_spinner(context);
        // Japanese and Arabic texts make the fallback faces added by install_ui_fonts show up in
        // the picture.
        show_strong(context, "日本語のプロジェクト「あいうえお」…", 18);
        show_label(context, "Arabic: مشروع جديد · Japanese: 新しいプロジェクト");
        // At x 1160, inside the page's 32-point margin, whose content ends at x 1148, so no widget
        // covers it.
        probes.push_back({"background", {window_width - 20, window_height - 20}, p.background});
    }
    return probes;
}

// Pixels are stored row by row, four bytes each, red first. The index is computed in size_t so
// that a large image can't overflow 32 bits. Does no bounds check: the caller makes sure x and y
// lie inside the image.
std::uint32_t pixel(const ui::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* px = &image.pixels[(std::size_t(y) * image.width + x) * 4];
    return std::uint32_t(px[0]) << 24 | std::uint32_t(px[1]) << 16 | std::uint32_t(px[2]) << 8 |
           px[3];
}

// Packs in the same order as pixel(), so {0x15, 0x18, 0x25} becomes 0x151825ff. Alpha is set to
// 255 because the probes sit on opaque fills.
std::uint32_t rgba_value(Rgba c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | 255;
}

struct Gallery {
    ui::RgbaImage image;
    std::vector<Probe> probes;
};

// Runs a whole application and returns once it has closed. The result is filled through a
// reference the app holds, so `gallery` must outlive the run.
Gallery capture_gallery(const studio::Theme& theme) {
    Gallery gallery;
    // Becomes the configuration folder for the run, replacing any value already in the
    // environment, so the user's own settings folder is not the one named there. Set before
    // ui::run starts.
    sorvel::test::ScratchFolder state;
    ::setenv("XDG_CONFIG_HOME", state.path().c_str(), 1);
    class GalleryApp : public ui::App {
    public:
        explicit GalleryApp(Gallery& out) : out_(out) {}
        // The screenshot is asked for in one frame and picked up in a later one. The probes stored
        // with it come from the frame that receives it, which matches the picture because the
        // layout has settled by then.
        void update(ui::Context& context) override {
            std::vector<Probe> probes = draw_gallery(context);
            if (const ui::RgbaImage* shot = context.screenshot()) {
                // Copies the pixels, since the pointer refers to an image the context holds and
                // the app is about to close.
                out_ = {*shot, std::move(probes)};
                context.send_viewport_command(ui::ViewportCommand::close);
            } else if (context.frame_count() == 4) {
                // A few frames first: fonts baked, hover and layout settled.
                context.send_viewport_command(ui::ViewportCommand::screenshot);
            }
            // Asks for the next frame each time, so the count reaches 4 and the screenshot is
            // collected without any input.
            context.request_repaint();
        }
        bool persist_ui_state() const override { return false; }

    private:
        Gallery& out_;
    };
    sorvel::test::SteppedTime time;
    // The callback installs fonts and theme before it creates the app, so both are in place at the
    // first update.
    const auto ran = ui::run(
        {"sorvel-kit-gallery", window_width, window_height},
        [&](ui::Context& context) {
            install_ui_fonts(context);
            apply_theme(context, theme);
            return std::make_unique<GalleryApp>(gallery);
        },
        time.driver());
    // Does not stop the test; check_gallery's assertion on the image width catches a run that
    // captured nothing.
    EXPECT_TRUE(ran) << ran.error();
    return gallery;
}

void check_gallery(const char* name, const studio::Theme& theme,
                   const std::vector<std::pair<std::string, Rgba>>& fixed) {
    const Gallery gallery = capture_gallery(theme);
    const ui::RgbaImage& image = gallery.image;
    ASSERT_GT(image.width, 0u);
    // Saved before the probes are compared, so the picture is there to look at when one of them
    // fails.
    const std::string path =
        platform::join_path(SORVEL_GALLERY_DIR, std::string("kit-gallery-") + name + ".png");
    const auto saved = ui::save_image(path, image);
    EXPECT_TRUE(saved) << saved.error();

    // A capture 2360 pixels wide gives 2, which puts the point (110, 730) at pixel (220, 1460).
    // The same factor serves both axes.
    const float scale = static_cast<float>(image.width) / window_width;
    for (const Probe& probe : gallery.probes) {
        const auto x = static_cast<std::uint32_t>(probe.at.x * scale);
        const auto y = static_cast<std::uint32_t>(probe.at.y * scale);
        // Assertions rather than expectations, because pixel() would read outside the image.
        ASSERT_LT(x, image.width);
        ASSERT_LT(y, image.height);
        EXPECT_EQ(pixel(image, x, y), rgba_value(probe.colour))
            << probe.what << " at " << x << ", " << y << std::hex;
        // The check above compares the picture with colours the kit itself computed. This one
        // compares those with literal values, so an error shared by the drawing and the probe
        // still shows.
        for (const auto& [what, colour] : fixed) {
            if (what == probe.what) {
                EXPECT_EQ(probe.colour, colour) << what;
            }
        }
    }
}

TEST(KitGallery, Midnight) {
    check_gallery("midnight", test::midnight_theme(),
                  {{"sidebar", {0x15, 0x18, 0x25}},
                   {"background", {0x0d, 0x0f, 0x19}},
                   {"selected navigation", {0x3b, 0x3a, 0x60}},
                   {"primary button", {0xa1, 0x8f, 0xff}},
                   {"disabled primary", {0x3f, 0x3b, 0x66}}});
}

// Pins three of the five probes; the two button fills are compared only with what the palette and
// painted_fill give.
TEST(KitGallery, Light) {
    check_gallery("light", test::light_theme(),
                  {{"sidebar", {0xf7, 0xf8, 0xfb}},
                   {"background", {0xe7, 0xea, 0xf0}},
                   {"selected navigation", {0xd0, 0xdc, 0xf2}}});
}

}  // namespace
}  // namespace sorvel::studio_ui
