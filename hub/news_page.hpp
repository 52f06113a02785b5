// The news page: the welcome card, the development preview card and the catalogue's news.
#pragma once

#include <string_view>

#include "hub/hub_app.hpp"
#include "ui/context.hpp"

namespace sorvel::hub {

void show_news_page(HubApp& app, ui::Context& context);
// Whether a news item's address gets a "Read more" link: it begins with "https://" exactly.
bool has_secure_address(std::string_view url);

}  // namespace sorvel::hub
