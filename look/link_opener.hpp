// Opening a web address in the user's browser and a folder in the file manager, behind an
// interface that tests replace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/opener_watch.hpp"

namespace sorvel::studio_ui {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Opens the address in the user's web browser; never waits.
    virtual void open(std::string_view address) = 0;
    // Shows the folder in the file manager; never waits.
    virtual void show_folder(std::string_view folder) = 0;
    // The texts of the openings that failed since the last call (an opener that could not start,
    // or that ended with a failure), oldest first, for the status line. Never waits.
    [[nodiscard]] virtual std::vector<std::string> take_failures() { return {}; }
    // Whether an opener is still running, so that its end is looked at in later frames.
    virtual bool watching() const { return false; }
};

// "Could not open <target>: <the system's text>".
std::string opener_start_failure(std::string_view target, std::string_view system_text);
// "Could not open <target> (the opener ended with code <code>)".
std::string opener_exit_failure(std::string_view target, std::uint32_t exit_code);

// The desktop's openers (platform::open_in_browser, platform::show_folder), their output on the
// null device and their ends watched; openers still running when it is dropped run on.
class BrowserLinkOpener final : public LinkOpener {
public:
    void open(std::string_view address) override;
    void show_folder(std::string_view folder) override;
    [[nodiscard]] std::vector<std::string> take_failures() override;
    bool watching() const override { return watch_.watching(); }

private:
    platform::OpenerWatch watch_;
    std::vector<std::string> start_failures_;
};

}  // namespace sorvel::studio_ui
