// The editor versions page: the toolbar, the installations the hub knows and the releases of the
// last catalogue received.
#include "hub/versions_page.hpp"

#include <algorithm>

#include <imgui.h>

#include "editors/installations.hpp"
#include "hub/page_box.hpp"
#include "kit/box.hpp"
#include "kit/buttons.hpp"
#include "kit/outlined_card.hpp"
#include "kit/text.hpp"
#include "kit/theme_application.hpp"
#include "kit/widgets.hpp"

namespace sorvel::hub {

namespace {

// Draws the page from the application state on each frame and carries out its button clicks. The
// toolbar comes first, then the installations in the library, then the releases if a catalogue has
// been received. Checking releases and installing both go through start_job, which leaves the new
// job in app.task; its outcome is taken up by take_delivery_outcome at the start of a later frame.
// The rules and actions take no drawing context, so they can be called without a window.
constexpr float heading_points = 18;
constexpr float card_title_points = 12;
constexpr std::uint64_t bytes_per_mib = 1'048'576;

// Starts a job; on success it takes the place of a held one (which is dropped and so cancelled).
bool start_job(HubApp& app, std::optional<std::string> version) {
    // The new job is started before the held one is touched, so a failed start leaves the held job
    // running.
    auto started = app.services.operations->start_delivery_job(app.preferences, std::move(version));
    if (!started) {
        app.status = std::move(started.error());
        return false;
    }
    // Moving out of the optional leaves it engaged with an emptied task; the emplace below
    // destroys that and puts the new job in its place.
    if (app.task) delivery::drop_delivery_task(std::move(*app.task));
    app.task.emplace(std::move(*started));
    return true;
}

void show_versions_toolbar(ui::Context& context, HubApp& app) {
    using namespace studio_ui;
    // A row too narrow for both buttons puts the second on a line of its own.
    WrappingRow row;
    row.next(accent_button_width(context, "Add editor folder"));
    if (show_accent_button(context, StudioIcon::Folder, "Add editor folder", false).clicked) {
        add_editor_folder(app);
    }
    row.next(accent_button_width(context, "Check releases"));
    // Lasts to the end of the function, so it must come after the folder button, which stays
    // usable while a job runs.
    DisabledScope enabled_without_job(app.task.has_value());
    if (show_accent_button(context, StudioIcon::Refresh, "Check releases", false).clicked) {
        check_releases(app);
    }
}

void show_installation_card(ui::Context& context, const studio::Installation& installation) {
    using namespace studio_ui;
    OutlinedCard card(load_active_palette(context));
    show_strong(context, installation.version, card_title_points);
    add_space(4);
    show_label(context, installation.channel + " channel \u00b7 project format 1");
    show_path(context, installation.root, active_look(context).text_sizes.small,
              load_active_palette(context).text);
}

void show_install_button(ui::Context& context, HubApp& app, const studio::Release& release,
                         bool installed) {
    using namespace studio_ui;
    // The job is looked up again for each card. After a click on "Check releases" or on an earlier
    // card, the buttons drawn later in the same frame are already disabled.
    DisabledScope enabled(
        !can_install_release(installed, app.task.has_value(), release.project_format));
    // A release of another project format keeps the text "Install version" but is disabled; only
    // an installed one changes its text.
    if (show_accent_button(context, StudioIcon::Upload, installed ? "Installed" : "Install version",
                           true)
            .clicked) {
        install_release(app, release.version);
    }
}

void show_release_card(ui::Context& context, std::string_view title, const studio::Release& release,
                       bool installed, HubApp& app) {
    using namespace studio_ui;
    OutlinedCard card(load_active_palette(context));
    show_strong(context, title, card_title_points);
    add_space(4);
    show_label(context, release.notes);
    show_small(context, release_size_line(release));
    show_install_button(context, app, release, installed);
}

}  // namespace

// Whole digits, no locale: the quotient rounded to tenths, an exact half to the even tenth (as
// the standard formatting of the exact binary quotient does).
std::string format_release_size(std::uint64_t bytes) {
    std::uint64_t whole = bytes / bytes_per_mib;
    // Only the remainder is multiplied, so the product stays below 10,485,760 and even the largest
    // byte count cannot overflow.
    const std::uint64_t scaled = bytes % bytes_per_mib * 10;
    std::uint64_t tenths = scaled / bytes_per_mib;
    // Twice what is left after the tenths, so that comparing it with one MiB tells below, at or
    // above half a tenth without fractions.
    const std::uint64_t rest = scaled % bytes_per_mib * 2;
    // 262,144 bytes give 2 tenths and an exact half, and stay at "0.2"; 786,432 give 7 tenths and
    // an exact half, and go up to "0.8".
    if (rest > bytes_per_mib || (rest == bytes_per_mib && tenths % 2 == 1)) ++tenths;
    // Rounding up from 9 tenths carries into the whole part: 1,048,575 bytes give 0 and 10 tenths,
    // which become "1.0".
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    return std::to_string(whole) + "." + std::to_string(tenths);
}

std::string release_size_line(const studio::Release& release) {
    return format_release_size(release.bytes) + " MB \u00b7 project format " +
           std::to_string(release.project_format);
}

std::string release_title(const studio::Release& release) {
    return release.version + " \u00b7 " + release.channel;
}

bool is_release_installed(const std::vector<studio::Installation>& installations,
                          std::string_view version) {
    // The lookup gives a null pointer when no installation has this version.
    return editors::installation_of_version(installations, version) != nullptr;
}

bool can_install_release(bool installed, bool task_present, std::uint32_t project_format) {
    return !installed && !task_present && project_format == 1;
}

void add_editor_folder(HubApp& app) {
    // Checked before the picker, so review mode does not even open the dialog.
    if (app.review_mode) return;
    // The choice has three results: an error when the picker failed, an empty value when it was
    // cancelled, and otherwise the folder's path.
    const studio::DialogChoice folder = app.services.dialogs->pick_folder(editor_folder_title);
    if (!folder) {
        app.status = folder.error();
        return;
    }
    if (!*folder) return;
    // Adds to app.library in place. The toolbar is drawn before the cards, so the new installation
    // appears in the same frame.
    auto registered = app.services.operations->register_installation(app.library, **folder);
    app.status = registered ? std::string(editor_registered) : std::move(registered.error());
}

void check_releases(HubApp& app) {
    // Cleared only on success, since on failure start_job has just put the reason there.
    if (start_job(app, std::nullopt)) app.status.clear();
}

void install_release(HubApp& app, const std::string& version) {
    // The result is not needed: start_job has already written a failure to the status line.
    start_job(app, version);
}

void show_versions_page(HubApp& app, ui::Context& context) {
    using namespace studio_ui;
    show_versions_toolbar(context, app);
    add_space(20);
    show_strong(context, "Installed on this computer", heading_points);
    add_space(10);
    if (app.library.installations.empty()) {
        show_label(context,
                   "No editors installed. Add a local editor folder or install a signed release "
                   "below.");
    }
    // Drawn in place: nothing on the cards changes the lists (an install click only starts a job).
    for (const studio::Installation& installation : app.library.installations) {
        show_installation_card(context, installation);
        add_space(8);
    }
    add_space(20);
    show_strong(context, "Available releases", heading_points);
    add_space(10);
    // No catalogue received yet is told apart from a received one without releases, which shows
    // the heading alone.
    if (!app.catalog) {
        show_label(context,
                   "Published versions will appear here when the release service is available. "
                   "You can keep working offline with installed editors.");
        return;
    }
    const std::vector<studio::Release>& releases = app.catalog->releases;
    for (std::size_t index = 0; index < releases.size(); ++index) {
        const studio::Release& release = releases[index];
        // Worked out anew on each frame, so a release turns to "Installed" as soon as its version
        // is in the library, even when it came from a local folder.
        const bool installed = is_release_installed(app.library.installations, release.version);
        // Each card's button by its place in the catalogue, the same from frame to frame.
        ImGui::PushID(static_cast<int>(index));
        // The title is a temporary passed as a view; it lives until this call returns, so the card
        // must not keep it.
        show_release_card(context, release_title(release), release, installed, app);
        ImGui::PopID();
        add_space(10);
    }
}

}  // namespace sorvel::hub
