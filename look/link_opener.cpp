// The desktop openers over the platform layer, with their failures kept for the status line.
#include "look/link_opener.hpp"

#include "core/platform/browser.hpp"
#include "core/platform/folder_view.hpp"

namespace sorvel::studio_ui {
namespace {

// Watches the opener that started, or keeps the text of its start failure.
void take_started(platform::OsResult<std::optional<platform::WatchedProcess>> started,
                  std::string_view target, platform::OpenerWatch& watch,
                  std::vector<std::string>& failures) {
    // There are three outcomes: an error becomes a text at once, a process is handed to the watch,
    // and a success without a process leaves nothing to record or watch.
    if (!started) {
        failures.push_back(opener_start_failure(target, started.error().text));
    } else if (*started) {
        // The target is copied because the caller's view may end before the opener does, and the
        // name is needed again for the failure text.
        watch.watch(std::string(target), std::move(**started));
    }
}

}  // namespace

std::string opener_start_failure(std::string_view target, std::string_view system_text) {
    return "Could not open " + std::string(target) + ": " + std::string(system_text);
}

std::string opener_exit_failure(std::string_view target, std::uint32_t exit_code) {
    return "Could not open " + std::string(target) + " (the opener ended with code " +
           std::to_string(exit_code) + ")";
}

// The caller learns nothing here of a failed start; the text waits for take_failures().
void BrowserLinkOpener::open(std::string_view address) {
    take_started(platform::open_in_browser(address), address, watch_, start_failures_);
}

void BrowserLinkOpener::show_folder(std::string_view folder) {
    take_started(platform::show_folder(folder), folder, watch_, start_failures_);
}

std::vector<std::string> BrowserLinkOpener::take_failures() {
    // Taking the list leaves the member empty, so each start failure is reported once.
    std::vector<std::string> failures = std::exchange(start_failures_, {});
    // The watch hands over targets and exit codes; they become texts only here.
    for (const auto& ended : watch_.take_failures()) {
        failures.push_back(opener_exit_failure(ended.target, ended.exit_code));
    }
    return failures;
}

}  // namespace sorvel::studio_ui
