// The projects page.
#include "hub/pages.hpp"

namespace sorvel::hub {

void show_projects_page(HubApp& /*app*/, ui::Context& /*context*/) {}

}  // namespace sorvel::hub
