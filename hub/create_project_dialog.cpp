// The body of the "Create your project" window.
#include "hub/pages.hpp"

namespace sorvel::hub {

bool show_create_project_dialog(HubApp& /*app*/, ui::Context& /*context*/) {
    return false;
}

}  // namespace sorvel::hub
