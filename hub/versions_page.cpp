// The editor versions page.
#include "hub/pages.hpp"

namespace sorvel::hub {

void show_versions_page(HubApp& /*app*/, ui::Context& /*context*/) {}

}  // namespace sorvel::hub
