// The news page: the welcome card, the development preview card and the catalogue's news.
#include "hub/news_page.hpp"

#include <algorithm>

#include "hub/page_box.hpp"
#include "kit/box.hpp"
#include "kit/outlined_card.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"

namespace sorvel::hub {

namespace {

constexpr float card_title_points = 12;

// The card object must outlive the drawing calls, since content belongs to it only while it lives;
// it closes when the function returns.
void show_preview_card(ui::Context& context, std::string_view title) {
    using namespace studio_ui;
    const ThemePalette palette = load_active_palette(context);
    OutlinedCard card(palette);
    show_strong(context, title, card_title_points);
    add_space(4);
    show_label(context, "The studio update");
    show_label(context,
               "Shared themes and preferences, project version pins, buffered video playback and "
               "a new hub for your projects.");
    show_small(context,
               "This is a development preview. Production exports, accessibility and "
               "clean-machine acceptance remain in progress.");
}

void show_news_card(ui::Context& context, std::string_view title, const studio::News& item,
                    studio_ui::LinkOpener& links) {
    using namespace studio_ui;
    const ThemePalette palette = load_active_palette(context);
    OutlinedCard card(palette);
    show_strong(context, title, card_title_points);
    add_space(4);
    show_small(context, item.date);
    show_label(context, item.body);
    // The test for a value comes first because the address is optional. An item without a link
    // still shows its title, date and body.
    if (item.url && has_secure_address(*item.url)) {
        show_hyperlink(context, "Read more", *item.url, links);
    }
}

}  // namespace

bool has_secure_address(std::string_view url) {
    return url.starts_with("https://");
}

void show_news_page(HubApp& app, ui::Context& context) {
    using namespace studio_ui;
    show_section_card(context, "A home for your next world",
                      "Sorvel Editor brings writing, scenes, custom interfaces and game testing "
                      "into one workspace.");
    add_space(20);
    show_preview_card(context, "Development preview \u00b7 0.2");
    // Until a catalogue has been received the page ends here, with the two fixed cards alone.
    if (!app.catalog) return;
    for (const studio::News& item : app.catalog->news) {
        // The gap precedes each item, which parts the first one from the preview card and leaves
        // no space after the last.
        add_space(14);
        // The link opener is dereferenced for every item, even one without an address, so it must
        // be set before any news is shown.
        show_news_card(context, item.title, item, *app.services.links);
    }
}

}  // namespace sorvel::hub
