// Opening a web address in the user's browser, behind an interface that tests replace.
#pragma once

#include <string_view>

namespace sorvel::studio_ui {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens the address; whether a browser starts is not reported.
    virtual void open(std::string_view address) = 0;
};

// Opens addresses in the user's web browser (platform::open_in_browser).
class BrowserLinkOpener final : public LinkOpener {
public:
    void open(std::string_view address) override;
};

}  // namespace sorvel::studio_ui
