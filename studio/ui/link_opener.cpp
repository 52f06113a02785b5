// The browser opener over the platform layer.
#include "studio/ui/link_opener.hpp"

#include "core/platform/browser.hpp"

namespace sorvel::studio_ui {

void BrowserLinkOpener::open(std::string_view address) {
    // Whether a browser starts is not reported to the user.
    (void)platform::open_in_browser(address);
}

}  // namespace sorvel::studio_ui
