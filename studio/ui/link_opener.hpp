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

}  // namespace sorvel::studio_ui
