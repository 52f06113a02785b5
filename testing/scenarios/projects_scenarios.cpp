// The projects page's review scenarios.
#include "testing/scenarios/projects_scenarios.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace sorvel::hub::fixtures {

namespace {

// Three cards: pinned and installed, pinned to a version no longer installed (with a Japanese
// title), and without a pin.
void set_three_projects(HubApp& app) {
    app.library.projects = {
        {"/home/ana/Sorvel Projects/The Lantern Keeper", "The Lantern Keeper", "0.2.0-preview.3"},
        {"/home/ana/Sorvel Projects/hoshi", "\u661f\u964d\u308b\u591c\u306e\u7269\u8a9e", "0.1.2"},
        {"/home/ana/Sorvel Projects/Letters to Aster", "Letters to Aster", std::nullopt},
    };
    app.library.installations = {
        {"0.2.0-preview.3", "/home/ana/Sorvel Editors/0.2.0-preview.3", "preview"},
        {"0.1.4", "/home/ana/Sorvel Editors/0.1.4", "stable"}};
}

}  // namespace

bool set_projects_scenario(HubApp& app, std::string_view scenario) {
    if (std::ranges::find(projects_scenario_names, scenario) ==
        std::ranges::end(projects_scenario_names)) {
        return false;
    }
    app.page = HubPage::Projects;
    if (scenario == "projects-empty") {
        app.library = {};
        app.project_search = "lantern";  // ignored by an empty library
    } else if (scenario == "create-none") {
        app.library.installations.clear();
        app.new_project_version.clear();
        app.create_dialog_open = true;
    } else {
        set_three_projects(app);
    }
    if (scenario == "projects-search") app.project_search = "LETTERS";
    if (scenario == "projects-search-sigma") {
        // A capital prefix ending in Σ finds the word it begins, "ΟΔΥΣΣΕΙΑ".
        app.library.projects.push_back({"/home/ana/Sorvel Projects/odysseia",
                                        "\u039f\u0394\u03a5\u03a3\u03a3\u0395\u0399\u0391",
                                        "0.1.4"});
        app.project_search = "\u039f\u0394\u03a5\u03a3";
    }
    if (scenario == "projects-long") {
        studio::ProjectEntry& first = app.library.projects.front();
        first.title =
            "The Lantern Keeper and the Long Journey Through the Northern Lights, "
            "Director's Cut";
        first.root =
            "/home/ana/Sorvel Projects/Archive/2026/Collaborations/The Lantern Keeper "
            "and the Long Journey Through the Northern Lights (Director's Cut)";
    }
    if (scenario == "create-two") {
        app.new_project_version = app.library.installations.front().version;
        app.new_project_folder = "/home/ana/Sorvel Projects";
        app.create_dialog_open = true;
    }
    return true;
}

bool before_projects_frame(std::string_view scenario, int frame) {
    // The first frame makes the page's windows.
    const bool last = scenario == "projects-menu-last";
    if ((scenario != "projects-menu" && !last) || frame < 2) return false;
    if (!ImGui::GetCurrentContext()->OpenPopupStack.empty()) return false;
    // The popup's id as the first card's menu button makes it: the page's scroll area, the
    // card's index, then the button's popup name.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("/page_") == std::string_view::npos) continue;
        const int index = last ? 2 : 0;  // of the three cards
        const ImGuiID card = ImHashData(&index, sizeof index, window->ID);
        ImGui::OpenPopupEx(ImHashStr("More##menu", 0, card));
        return true;
    }
    return false;
}

}  // namespace sorvel::hub::fixtures
