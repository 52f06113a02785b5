// The hub's windows, popups and rows at every interface scale and window size: found by the
// toolkit's window names and item ids, each must lie whole inside the hub's window, buttons
// uncut, one scroll bar where content cannot fit, menus and their hover text clear of what they
// cover, and the scale slider following the pointer.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>
#include <vector>

#include "hub/sidebar.hpp"
#include "kit/theme_application.hpp"
#include "testing/hub/hub_frames.hpp"
#include "testing/hub/stand_ins.hpp"

namespace sorvel::hub {
namespace {

using namespace std::chrono_literals;

struct Layout {
    float scale;
    ImVec2 pixels;  // the hub window's inner size
};

// The extremes and the default: the smallest scale and the largest, the minimum window size
// and the default one.
const Layout layouts[] = {
    {0.8f, {920, 600}},  {1.0f, {920, 600}},  {1.6f, {920, 600}},   {0.8f, {1180, 760}},
    {1.0f, {1180, 760}}, {1.6f, {1180, 760}}, {1.6f, {1600, 1000}},
};

std::string describe(const Layout& layout) {
    return "scale " + std::to_string(layout.scale) + " at " +
           std::to_string(static_cast<int>(layout.pixels.x)) + "x" +
           std::to_string(static_cast<int>(layout.pixels.y));
}

std::string describe(const ImRect& r) {
    return "(" + std::to_string(r.Min.x) + ", " + std::to_string(r.Min.y) + ")-(" +
           std::to_string(r.Max.x) + ", " + std::to_string(r.Max.y) + ")";
}

// Whether `inner` lies inside `outer`, give or take half a point of rounding.
bool inside(const ImRect& inner, const ImRect& outer) {
    return inner.Min.x >= outer.Min.x - 0.5f && inner.Min.y >= outer.Min.y - 0.5f &&
           inner.Max.x <= outer.Max.x + 0.5f && inner.Max.y <= outer.Max.y + 0.5f;
}

ImRect display_rect() {
    return {{0, 0}, ImGui::GetIO().DisplaySize};
}

// The window whose name is `name`, or whose name holds `part` after its parent's name.
ImGuiWindow* find_window(std::string_view name) {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name) == name) return window;
    }
    return nullptr;
}

ImGuiWindow* find_child(ImGuiWindow* parent, std::string_view part) {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->ParentWindow == parent &&
            std::string_view(window->Name).find(part) != std::string_view::npos) {
            return window;
        }
    }
    return nullptr;
}

// The ids the kit gives its buttons: the accent button's and the toolkit button's.
ImGuiID accent_id(ImGuiID seed, std::string_view label) {
    return ImHashStr("button", 0, ImHashStr(label.data(), label.size(), seed));
}
ImGuiID button_id(ImGuiID seed, std::string_view label) {
    return ImHashStr(label.data(), label.size(), seed);
}
ImGuiID indexed(ImGuiID seed, int index) {
    return ImHashData(&index, sizeof index, seed);
}

// A vertex of each draw command of the last frame that lies left or right of the command's clip
// rectangle: a label or button cut at a window's or scroll area's edge. Anti-aliased fringes and
// the selection fill that the toolkit widens by half an item gap lie within 4.5 points.
std::vector<std::string> cut_horizontally() {
    std::vector<std::string> cuts;
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            for (unsigned i = 0; i < command.ElemCount; ++i) {
                const ImDrawVert& v =
                    list.VtxBuffer[list.IdxBuffer[command.IdxOffset + i] + command.VtxOffset];
                if (v.pos.x < command.ClipRect.x - 4.5f || v.pos.x > command.ClipRect.z + 4.5f) {
                    cuts.push_back(std::string(list._OwnerName) + " at x " +
                                   std::to_string(v.pos.x) + " outside " +
                                   std::to_string(command.ClipRect.x) + ".." +
                                   std::to_string(command.ClipRect.z));
                    break;
                }
            }
        }
    }
    return cuts;
}

class HubLayoutTest : public testing::Test {
protected:
    fixtures::StandIns stand_ins;
    HubApp app;
    fixtures::HubFrames frames;

    void SetUp() override {
        app.services = stand_ins.services();
        app.review_mode = true;  // nothing is written
        app.library.projects = {
            {"/home/ana/Sorvel Projects/The Lantern Keeper", "The Lantern Keeper", "0.2.0"},
            {"/home/ana/Sorvel Projects/imported/Letters to Aster and the Long Winter Road",
             "Letters to Aster", std::nullopt},
            {"/home/ana/Sorvel Projects/hoshi", "Hoshi", "0.1.4"},
        };
        app.library.installations = {{"0.2.0", "/home/ana/Sorvel Editors/0.2.0", "preview"},
                                     {"0.1.4", "/home/ana/Sorvel Editors/0.1.4", "stable"}};
        app.new_project_version = "0.2.0";
        app.new_project_folder = "/home/ana/Sorvel Projects/imported/Collaborations";
        app.status = "Release service unavailable. Try again later or add an editor folder.";
    }

    void use(const Layout& layout) {
        app.preferences.ui_scale = layout.scale;
        studio_ui::apply_preferences_to_interface(frames.context, app.preferences);
        frames.window_pixels = layout.pixels;
    }

    // Frames enough for windows that fit their content to settle.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            frames.advance(16ms);
            frames.frame(app);
        }
    }

    // The item's rectangle, which must lie whole inside its window's visible part; in a scroll
    // area only across, since rows above or below the view are scrolled out of it, not cut.
    void expect_whole(ImGuiWindow* window, ImGuiID id, std::string_view what,
                      const std::string& where, bool scrolled = false) {
        ASSERT_NE(window, nullptr) << what << ", " << where;
        auto rect = frames.item_rect(app, window, id);
        ASSERT_TRUE(rect.has_value()) << what << " missing, " << where;
        if (scrolled) {
            rect->Min.y = window->InnerClipRect.Min.y;
            rect->Max.y = window->InnerClipRect.Max.y;
        }
        EXPECT_TRUE(inside(*rect, window->InnerClipRect))
            << what << " " << describe(*rect) << " cut by " << describe(window->InnerClipRect)
            << ", " << where;
        if (!scrolled) {
            EXPECT_TRUE(inside(*rect, display_rect()))
                << what << " " << describe(*rect) << ", " << where;
        }
    }
};

TEST_F(HubLayoutTest, EveryWindowAndButtonStaysWholeInsideTheHub) {
    for (const Layout& layout : layouts) {
        const std::string where = describe(layout);
        use(layout);
        app.settings_window.open = true;
        app.create_dialog_open = true;
        settle();

        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (!window->Active || (window->Flags & ImGuiWindowFlags_ChildWindow) ||
                window->IsFallbackWindow) {
                continue;
            }
            EXPECT_TRUE(inside(window->Rect(), display_rect()))
                << window->Name << " " << describe(window->Rect()) << ", " << where;
        }
        for (const std::string& cut : cut_horizontally()) ADD_FAILURE() << cut << ", " << where;

        // The settings window shows its footer: it does not scroll itself, its section does.
        ImGuiWindow* settings = find_window("Studio settings");
        ASSERT_NE(settings, nullptr);
        int scroll_bars = 0;
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->RootWindow == settings && window->Active) {
                scroll_bars += (window->ScrollbarX ? 1 : 0) + (window->ScrollbarY ? 1 : 0);
            }
        }
        EXPECT_EQ(scroll_bars, 1) << where;
        EXPECT_EQ(settings->ScrollMax.y, 0.0f) << where;

        ImGuiWindow* create = find_window("Create your project");
        expect_whole(create, accent_id(create->ID, "Create and open"), "Create and open", where);
        expect_whole(create, button_id(create->ID, "Browse\u2026"), "Browse", where);
        ImGuiWindow* page = find_window("Page");
        expect_whole(page, button_id(page->ID, "Dismiss"), "Dismiss", where);
        ImGuiWindow* body = find_child(page, "/page_");
        expect_whole(body, accent_id(body->ID, "Add project"), "Add project", where);
        expect_whole(body, accent_id(body->ID, "New project"), "New project", where);
        for (int card = 0; card < 3; ++card) {
            expect_whole(body, accent_id(indexed(body->ID, card), "Open"), "Open", where, true);
            expect_whole(body, button_id(indexed(body->ID, card), "More"), "More", where, true);
        }

        // The side panel's footer keeps the panel's margin below it.
        ImGuiWindow* side = find_window("Sidebar");
        EXPECT_TRUE(side->ScrollbarY ||
                    side->ContentSize.y + 2 * sidebar_margin <= side->Size.y + 0.5f)
            << "side panel content " << side->ContentSize.y << " in " << side->Size.y << ", "
            << where;
        app.settings_window.open = false;
        app.create_dialog_open = false;
    }
}

// A position saved while the window could leave the hub's window, as the toolkit's state file
// kept it, comes back inside; a window that the hub's window made smaller grows back with it.
TEST_F(HubLayoutTest, SettingsWindowComesBackInsideAndGrowsBackWithTheHub) {
    const std::string saved = "[Window][Studio settings]\nPos=-121,50\nSize=880,700\nCollapsed=0\n";
    ImGui::LoadIniSettingsFromMemory(saved.data(), saved.size());
    app.settings_window.open = true;
    use({1.0f, {1180, 760}});
    settle();
    ImGuiWindow* settings = find_window("Studio settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(inside(settings->Rect(), display_rect())) << describe(settings->Rect());
    EXPECT_EQ(settings->Size.x, 880.0f);
    EXPECT_EQ(settings->Size.y, 700.0f);
    std::size_t length = 0;
    const std::string state = ImGui::SaveIniSettingsToMemory(&length);
    EXPECT_NE(state.find("[Window][Studio settings]\nPos=0,50\n"), std::string::npos) << state;

    use({1.6f, {920, 600}});
    settle();
    EXPECT_TRUE(inside(settings->Rect(), display_rect())) << describe(settings->Rect());
    EXPECT_EQ(settings->Size.y, 375.0f);

    use({1.0f, {1180, 760}});
    settle();
    EXPECT_EQ(settings->Size.x, 880.0f);
    EXPECT_EQ(settings->Size.y, 700.0f);
}

// The settings window's own size: its first size until the user gives it another.
const ImVec2 settings_own_size{852, 662};

// A hub of its own (its own toolkit context, so nothing of another hub's windows) in review mode.
struct FreshHub {
    fixtures::StandIns stand_ins;
    HubApp app;
    fixtures::HubFrames frames;

    FreshHub() {
        app.services = stand_ins.services();
        app.review_mode = true;
    }

    // Four frames at the layout, enough for windows to settle; the window `name`.
    ImGuiWindow* show(const Layout& layout, std::string_view name = "Studio settings") {
        app.preferences.ui_scale = layout.scale;
        studio_ui::apply_preferences_to_interface(frames.context, app.preferences);
        frames.window_pixels = layout.pixels;
        for (int i = 0; i < 4; ++i) {
            frames.advance(16ms);
            frames.frame(app);
        }
        return find_window(name);
    }
};

// The size line of the settings window's entry in the saved state, or an empty text.
std::string saved_settings_size() {
    std::size_t length = 0;
    const std::string state = ImGui::SaveIniSettingsToMemory(&length);
    const std::size_t entry = state.find("[Window][Studio settings]\n");
    const std::size_t at = entry == std::string::npos ? entry : state.find("Size=", entry);
    return at == std::string::npos ? std::string() : state.substr(at, state.find('\n', at) - at);
}

// Opened first where the hub's window is too small for it, the settings window is fitted into
// it, keeps its own size in the saved state meanwhile, and gets that size back once there is
// room again, at another scale or in a larger window.
TEST(HubSettingsWindowSize, FittedToASmallHubItGetsItsOwnSizeBackWithRoom) {
    struct Case {
        Layout fitted;
        ImVec2 fitted_size;  // the hub's work area in points, or the window's own where it fits
        Layout roomy;
    };
    const Case cases[] = {
        {{1.6f, {1180, 760}}, {737, 475}, {1.0f, {1180, 760}}},
        {{1.6f, {1180, 760}}, {737, 475}, {0.8f, {1180, 760}}},
        {{1.6f, {1180, 760}}, {737, 475}, {1.6f, {1600, 1100}}},
        {{1.6f, {920, 600}}, {575, 375}, {1.0f, {1180, 760}}},
        {{1.0f, {920, 600}}, {852, 600}, {1.0f, {1180, 760}}},
    };
    for (const Case& c : cases) {
        const std::string where = describe(c.fitted) + " then " + describe(c.roomy);
        FreshHub hub;
        hub.app.settings_window.open = true;
        ImGuiWindow* settings = hub.show(c.fitted);
        ASSERT_NE(settings, nullptr) << where;
        EXPECT_EQ(settings->Size.x, c.fitted_size.x) << where;
        EXPECT_EQ(settings->Size.y, c.fitted_size.y) << where;
        EXPECT_TRUE(inside(settings->Rect(), display_rect())) << describe(settings->Rect());
        EXPECT_EQ(saved_settings_size(), "Size=852,662") << where;

        EXPECT_EQ(hub.show(c.roomy), settings) << where;
        EXPECT_EQ(settings->Size.x, settings_own_size.x) << where;
        EXPECT_EQ(settings->Size.y, settings_own_size.y) << where;
        EXPECT_TRUE(inside(settings->Rect(), display_rect())) << describe(settings->Rect());
        EXPECT_EQ(saved_settings_size(), "Size=852,662") << where;
    }
}

// The create-project dialog with a folder long enough to wrap over many lines is fitted into the
// smallest hub window at the largest scale, and gets its content's height back with room; its
// size and place are set each time it appears, so the saved state keeps nothing of it.
TEST(HubCreateDialogSize, FittedToASmallHubItGetsItsContentsHeightBackAndIsNotSaved) {
    const Layout small{1.6f, {920, 600}}, roomy{1.0f, {1180, 760}};
    const auto open_dialog = [](FreshHub& hub) {
        hub.app.library.installations = {{"0.2.0", "/home/ana/Sorvel Editors/0.2.0", "preview"}};
        hub.app.new_project_version = "0.2.0";
        hub.app.new_project_folder = "/home/ana/Sorvel Projects";
        for (int i = 0; i < 12; ++i) hub.app.new_project_folder += "/collaborations with friends";
        hub.app.create_dialog_open = true;
    };
    float own_height = 0;
    {
        FreshHub hub;
        open_dialog(hub);
        ImGuiWindow* dialog = hub.show(roomy, "Create your project");
        ASSERT_NE(dialog, nullptr);
        own_height = dialog->Size.y;
    }
    FreshHub hub;
    open_dialog(hub);
    ImGuiWindow* dialog = hub.show(small, "Create your project");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(inside(dialog->Rect(), display_rect())) << describe(dialog->Rect());
    EXPECT_LT(dialog->Size.y, own_height);
    EXPECT_EQ(hub.show(roomy, "Create your project"), dialog);
    EXPECT_EQ(dialog->Size.x, 470.0f);
    EXPECT_EQ(dialog->Size.y, own_height);
    std::size_t length = 0;
    const std::string state = ImGui::SaveIniSettingsToMemory(&length);
    EXPECT_EQ(state.find("[Window][Create your project]"), std::string::npos) << state;
}

// The bottom-right corner of a window, where its resize grip is held.
ImVec2 grip(const ImGuiWindow& window) {
    return {window.Pos.x + window.Size.x - 4, window.Pos.y + window.Size.y - 4};
}

// A size the user gives the fitted window by dragging its corner is its own size from then on,
// across and down separately: dragged across only, it keeps its own height for when there is
// room again; dragged down as well, that height too.
TEST(HubSettingsWindowSize, ResizedWhileFittedItKeepsTheUsersSize) {
    struct Case {
        ImVec2 drag;
        ImVec2 own_size;
    };
    const Case cases[] = {{{-40, 0}, {697, 662}}, {{-40, -50}, {697, 425}}};
    for (const Case& c : cases) {
        FreshHub hub;
        hub.app.settings_window.open = true;
        ImGuiWindow* settings = hub.show({1.6f, {1180, 760}});
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->Size.x, 737.0f);
        const ImVec2 from = grip(*settings);
        hub.frames.frame_with_mouse(hub.app, from.x, from.y, false);
        hub.frames.frame_with_mouse(hub.app, from.x, from.y, true);
        hub.frames.frame_with_mouse(hub.app, from.x + c.drag.x, from.y + c.drag.y, true);
        hub.frames.frame_with_mouse(hub.app, from.x + c.drag.x, from.y + c.drag.y, false);
        EXPECT_EQ(settings->Size.x, 697.0f);
        EXPECT_EQ(settings->Size.y, std::min(475.0f, c.own_size.y));

        EXPECT_EQ(hub.show({1.0f, {1180, 760}}), settings);
        EXPECT_EQ(settings->Size.x, c.own_size.x);
        EXPECT_EQ(settings->Size.y, c.own_size.y);
        EXPECT_EQ(saved_settings_size(), "Size=" + std::to_string(int(c.own_size.x)) + "," +
                                             std::to_string(int(c.own_size.y)));
    }
}

// The last card's "More" menu with the page scrolled to its end opens upward from the button,
// whole; the hover text of a "Use " entry lies beside the menu, clear of "Remove from list".
TEST_F(HubLayoutTest, LastCardsMenuOpensUpwardAndItsHoverTextLeavesTheEntriesFree) {
    for (const Layout& layout : layouts) {
        const std::string where = describe(layout);
        use(layout);
        settle();
        ImGuiWindow* body = find_child(find_window("Page"), "/page_");
        ASSERT_NE(body, nullptr);
        const int last = 2;
        const ImGuiID card = indexed(body->ID, last);
        frames.before_update = [&] {
            ImGui::SetScrollY(body, body->ScrollMax.y);
            if (ImGui::GetCurrentContext()->OpenPopupStack.empty()) {
                ImGui::OpenPopupEx(ImHashStr("More##menu", 0, card));
            }
        };
        settle();
        frames.before_update = nullptr;
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        ASSERT_EQ(g.OpenPopupStack.Size, 1) << where;
        ImGuiWindow* menu = g.OpenPopupStack[0].Window;
        ASSERT_NE(menu, nullptr) << where;
        EXPECT_TRUE(inside(menu->Rect(), display_rect()))
            << describe(menu->Rect()) << ", " << where;
        auto more = frames.item_rect(app, body, button_id(card, "More"));
        ASSERT_TRUE(more.has_value()) << where;
        more->Expand(-1);  // the toolkit places windows on whole points
        EXPECT_FALSE(menu->Rect().Overlaps(*more))
            << "menu " << describe(menu->Rect()) << " over More " << describe(*more) << ", "
            << where;

        const int first = 0;
        const ImGuiID use_entry =
            ImHashStr("Use 0.2.0", 0, ImHashData(&first, sizeof first, menu->ID));
        const auto entry = frames.item_rect(app, menu, use_entry);
        const auto remove = frames.item_rect(app, menu, button_id(menu->ID, "Remove from list"));
        ASSERT_TRUE(entry.has_value() && remove.has_value()) << where;
        EXPECT_TRUE(inside(*remove, menu->InnerClipRect)) << where;
        ImGui::GetIO().MousePos = entry->GetCenter();
        settle();
        ImGuiWindow* tooltip = nullptr;
        for (ImGuiWindow* window : g.Windows) {
            if ((window->Flags & ImGuiWindowFlags_Tooltip) && window->Active) tooltip = window;
        }
        ASSERT_NE(tooltip, nullptr) << where;
        EXPECT_FALSE(tooltip->Rect().Overlaps(menu->Rect()))
            << "hover text " << describe(tooltip->Rect()) << " over the menu "
            << describe(menu->Rect()) << ", " << where;
        EXPECT_TRUE(inside(tooltip->Rect(), display_rect()))
            << describe(tooltip->Rect()) << ", " << where;
        ImGui::GetIO().MousePos = {-FLT_MAX, -FLT_MAX};
        ImGui::ClosePopupsExceptModals();
        settle();
    }
}

// With compact spacing as without, the search field is exactly as high as the toolbar's buttons
// and level with them.
TEST_F(HubLayoutTest, SearchFieldIsAsTallAsTheToolbarButtonsAndLevel) {
    for (const bool compact : {false, true}) {
        app.preferences.compact = compact;
        use({1.0f, {1180, 760}});
        settle();
        ImGuiWindow* body = find_child(find_window("Page"), "/page_");
        ASSERT_NE(body, nullptr);
        const auto field = frames.item_rect(app, body, button_id(body->ID, "##search"));
        const auto button = frames.item_rect(app, body, accent_id(body->ID, "Add project"));
        ASSERT_TRUE(field.has_value() && button.has_value());
        EXPECT_EQ(field->Min.y, button->Min.y) << "compact " << compact;
        EXPECT_EQ(field->Max.y, button->Max.y) << "compact " << compact;
    }
}

// The interface-scale slider dragged by a pointer that moves in the window's pixels: the zoom
// stays while the slider is held, so the value under the pointer is the value chosen, and the
// zoom follows when it is let go. A drag past the slider's right end chooses the largest scale.
TEST_F(HubLayoutTest, ScaleSliderChoosesTheValueUnderThePointer) {
    const ImGuiStyle& style = ImGui::GetStyle();
    for (const float end : {0.75f, 1.5f}) {  // of the slider's width, from its left edge
        app.preferences.ui_scale = 1.0f;
        use({1.0f, {1180, 760}});
        app.settings_window.open = true;
        settle();
        ImGuiWindow* content = find_child(find_window("Studio settings"), "/content_");
        ASSERT_NE(content, nullptr);
        const ImGuiID slider =
            ImHashStr("Interface scale", 0, ImHashStr("COLOUR & COMFORT", 0, content->ID));
        const auto rect = frames.item_rect(app, content, slider);
        ASSERT_TRUE(rect.has_value());
        // At zoom 1 a point is a pixel. The toolkit's slider maps its width less the grab's
        // size and padding onto the range.
        const float padding = 2.0f;
        const float track = rect->GetWidth() - 2 * padding - style.GrabMinSize;
        const float y = rect->GetCenter().y;
        const float start_x = rect->Min.x + padding + style.GrabMinSize / 2 + 0.25f * track;
        const float end_x = rect->Min.x + padding + style.GrabMinSize / 2 + end * track;
        const auto pointer = [&](float x, bool down) {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = {x / frames.context.zoom(), y / frames.context.zoom()};
            io.MouseDown[0] = down;
            frames.advance(16ms);
            frames.frame(app);
        };
        pointer(start_x, false);
        pointer(start_x, true);
        for (int step = 1; step <= 10; ++step) {
            pointer(start_x + (end_x - start_x) * static_cast<float>(step) / 10, true);
            EXPECT_EQ(frames.context.zoom(), 1.0f) << "step " << step;
        }
        pointer(end_x, false);
        const float chosen = 0.8f + 0.8f * std::min(end, 1.0f);
        EXPECT_NEAR(app.preferences.ui_scale, chosen, 0.005f) << "to " << end;
        EXPECT_EQ(frames.context.zoom(), app.preferences.ui_scale) << "to " << end;
        app.settings_window.open = false;
        settle();
    }
}

// Every section of the settings window keeps its controls' texts whole at every layout.
TEST_F(HubLayoutTest, EverySettingsSectionKeepsItsTextsWhole) {
    app.preferences.ffmpeg_path = "/usr/local/lib/video tools/ffmpeg-7.1/bin/ffmpeg";
    for (const Layout& layout : layouts) {
        use(layout);
        app.settings_window.open = true;
        for (const studio_ui::SettingsSection section : studio_ui::settings_sections) {
            app.settings_window.section = section;
            settle();
            for (const std::string& cut : cut_horizontally()) {
                ADD_FAILURE() << cut << ", " << describe(layout) << ", "
                              << studio_ui::settings_section_label(section);
            }
        }
    }
}

}  // namespace
}  // namespace sorvel::hub
