// Project cards titled in many scripts on the test display, at three interface scales: every
// character of the titles and folders is drawn from a face that has it (never the replacement or
// "?" mark), checked in the atlas of the captured frame and pinned with pixel probes; the captures
// stay in the build folder for review.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "hub/create_hub_app.hpp"
#include "hub/hub_app.hpp"
#include "hub/run_hub.hpp"
#include "hub/update_frame.hpp"
#include "look/palette.hpp"
#include "testing/base/scoped_environment.hpp"
#include "testing/base/scratch_folder.hpp"
#include "testing/hub/probe_colour.hpp"
#include "testing/hub/studio_fixture.hpp"
#include "testing/images/decode_image.hpp"
#include "testing/window/stepped_time.hpp"

namespace sorvel::hub {
namespace {

const std::vector<std::string> titles = {
    "\u039F \u03C6\u03CD\u03BB\u03B1\u03BA\u03B1\u03C2 \u03C4\u03BF\u03C5 "
    "\u03C6\u03AC\u03C1\u03BF\u03C5",
    "\u0425\u0440\u0430\u043D\u0438\u0442\u0435\u043B\u044C \u043C\u0430\u044F\u043A\u0430",
    "Ng\u01B0\u1EDDi gi\u1EEF h\u1EA3i \u0111\u0103ng",
    "\u9F98\u306E\u7269\u8A9E",
    "\U00020BB7\u91CE\u5BB6",
    "\u062D\u0627\u0631\u0633 \u0627\u0644\u0645\u0646\u0627\u0631\u0629",
    "Moon \U0001F319 story",
};

// The titles in pages of as many cards as the window shows whole at the zoom factor.
std::vector<std::vector<std::string>> title_pages(float zoom) {
    const std::size_t per_page = zoom > 1.2f ? 2 : 4;
    std::vector<std::vector<std::string>> pages;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (i % per_page == 0) pages.emplace_back();
        pages.back().push_back(titles[i]);
    }
    return pages;
}

// The hub in review mode showing cards with the titles (each project's folder named after it) at
// a zoom factor; on the captured frame it lists every character of the titles that the title and
// folder fonts draw with the fallback glyph.
class ScriptCards final : public ui::App {
public:
    ScriptCards(HubApp app, const std::vector<std::string>& titles, float zoom)
        : app_(std::move(app)), titles_(titles), zoom_(zoom) {
        app_.page = HubPage::Projects;
        app_.library.projects.clear();
        for (const std::string& title : titles) {
            app_.library.projects.push_back({"/home/ana/Sorvel Projects/" + title, title, "0.1.0"});
        }
    }
    void update(ui::Context& context) override {
        context.set_zoom(zoom_);
        update_hub_frame(app_, context);
        if (!context.screenshot()) return;
        for (float points : {18.0f, 14.0f}) {  // the title's size and the folder's
            ImFont* font = context.fonts().font(ui::proportional_family, points);
            for (const std::string& title : titles_) {
                const char* end = title.data() + title.size();
                for (const char* at = title.data(); at < end;) {
                    unsigned int c = 0;
                    at += ImTextCharFromUtf8(&c, at, end);
                    if (!font->FindGlyphNoFallback(static_cast<ImWchar>(c))) missing->push_back(c);
                }
            }
        }
        *checked = true;
    }
    bool persist_ui_state() const override { return false; }

    std::shared_ptr<std::vector<unsigned int>> missing = std::make_shared<std::vector<unsigned>>();
    std::shared_ptr<bool> checked = std::make_shared<bool>(false);

private:
    HubApp app_;
    std::vector<std::string> titles_;
    float zoom_;
};

using fixtures::probe_colour;

// The pixels of the image in the rectangle that lie nearer the text colour than the card's fill
// (the text is light on a dark card).
int ink_pixels(const ui::RgbaImage& image, std::uint32_t fill, std::uint32_t text,
               std::uint32_t left, std::uint32_t right, std::uint32_t top, std::uint32_t bottom) {
    const auto green = [](std::uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); };
    const int threshold = (green(fill) + green(text)) / 2;
    int ink = 0;
    for (std::uint32_t y = top; y < bottom && y < image.height; ++y) {
        for (std::uint32_t x = left; x < right && x < image.width; ++x) {
            ink += green(test::pixel_at(image, x, y)) > threshold;
        }
    }
    return ink;
}

// The interface scale of the captures.
class ScriptCardCaptures : public testing::TestWithParam<float> {};

TEST_P(ScriptCardCaptures, EveryCharacterDrawsFromAFaceThatHasIt) {
    test::ScratchFolder scratch;
    test::ScopedEnvironment environment;
    fixtures::write_studio_fixture(scratch.path("studio"), "midnight");
    environment.set("SORVEL_STUDIO_HOME", scratch.path("studio"));
    const std::string kept = SORVEL_SCRIPT_CAPTURES_DIR;
    ASSERT_TRUE(platform::create_folders(kept));
    const studio_ui::ThemePalette& palette = studio_ui::midnight_palette();

    const float zoom = GetParam();
    const auto pages = title_pages(zoom);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const std::string name =
            "cards-" + std::to_string(static_cast<int>(zoom * 10)) + "-" + std::to_string(page);
        const std::string path = platform::join_path(kept, name + ".png");
        std::shared_ptr<std::vector<unsigned>> missing;
        std::shared_ptr<bool> checked;
        const std::vector<std::string> arguments = {"--hub-review", "--capture-ui=" + path};
        test::SteppedTime time;
        const ui::FrameDriver driver = time.driver();
        HubServices services = studio_services();
        services.clock = driver.clock;
        const auto ran = ui::run(
            hub_window_options(),
            [&](ui::Context& context) {
                auto app = std::make_unique<ScriptCards>(
                    create_hub_app(context, arguments, services), pages[page], zoom);
                missing = app->missing;
                checked = app->checked;
                return app;
            },
            driver);
        ASSERT_TRUE(ran) << ran.error();
        ASSERT_TRUE(*checked) << name;
        EXPECT_TRUE(missing->empty()) << name << ": U+" << std::hex << missing->front();

        auto bytes = storage::read_file_limited(path, 50'000'000);
        ASSERT_TRUE(bytes) << bytes.error();
        auto image = test::decode_image(*bytes);
        ASSERT_TRUE(image) << name;
        // Each card (panel fill) holds its title in the text colour: the card bands down the
        // column of the cards' inner margin, and the text rows of each band's first line.
        const std::uint32_t panel = probe_colour(palette.panel);
        const std::uint32_t text = probe_colour(palette.text);
        const std::uint32_t x = static_cast<std::uint32_t>(262 * zoom);
        int cards = 0;
        for (std::uint32_t y = 1; y < image->height; ++y) {
            const bool in_card = test::pixel_at(*image, x, y) == panel;
            if (!in_card || test::pixel_at(*image, x, y - 1) == panel) continue;
            std::uint32_t end = y;
            while (end < image->height && test::pixel_at(*image, x, end) == panel) ++end;
            if (end - y < static_cast<std::uint32_t>(60 * zoom)) continue;  // not a card
            ++cards;
            const auto left = static_cast<std::uint32_t>(268 * zoom);
            // The title's line: ink near the card's top (none for a title not drawn).
            const float title_area = 150 * 45 * zoom * zoom;
            EXPECT_GE(
                ink_pixels(*image, panel, text, left, left + static_cast<std::uint32_t>(150 * zoom),
                           y, y + static_cast<std::uint32_t>(45 * zoom)),
                static_cast<int>(title_area * 0.004f))
                << name << " card at " << y;
        }
        EXPECT_EQ(cards, static_cast<int>(pages[page].size())) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(AtEveryScale, ScriptCardCaptures, testing::Values(0.8f, 1.0f, 1.6f),
                         [](const testing::TestParamInfo<float>& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 10));
                         });

}  // namespace
}  // namespace sorvel::hub
