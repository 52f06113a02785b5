// Start-up yardstick: the same window made the plain way with GLFW, OpenGL 3.3 and Dear ImGui's
// back ends (and the toolkit's default font; with SORVEL_STUDIO_FONTS, the studio's faces at
// the studio's sizes, added straight to the font atlas), writing the monotonic time
// (nanoseconds) at which its first frame has been shown to standard error. Only the benchmarks
// use it.
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <chrono>
#include <cstdio>

#ifdef SORVEL_STUDIO_FONTS
#include <string_view>

#include "kit/fonts.hpp"
#include "look/font_files.hpp"
#include "ui/default_font_files.hpp"

namespace {

// The studio's faces at every size it draws, the plain way: Inter first, the toolkit's default
// emoji and symbol faces, the Japanese and Arabic faces merged in for the same characters (Basic
// Latin and the replacement character); the default face at the monospace size.
void add_studio_fonts(ImFontAtlas& atlas) {
    namespace look = sorvel::studio_ui;
    static constexpr ImWchar basic_latin[] = {0x0020, 0x007E, 0xFFFD, 0xFFFD, 0};
    const auto add = [&](std::string_view bytes, float size, const ImWchar* ranges, bool merge) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;
        config.MergeMode = merge;
        atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()),
                                   size, &config, ranges);
    };
    for (float size : look::proportional_text_points) {
        add(look::inter_font_file(), size, basic_latin, false);
        for (std::string_view fallback :
             {sorvel::ui::emoji_font_file(), sorvel::ui::symbol_font_file(),
              look::japanese_font_file(), look::arabic_font_file()}) {
            add(fallback, size, basic_latin, true);
        }
    }
    ImFontConfig monospace;
    monospace.SizePixels = look::monospace_text_points;
    atlas.AddFontDefault(&monospace);
}

}  // namespace
#endif

int main() {
    if (!glfwInit()) return 1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(1180, 760, "Sorvel Editor Hub", nullptr, nullptr);
    if (!window) return 1;
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
#ifdef SORVEL_STUDIO_FONTS
    add_studio_fonts(*ImGui::GetIO().Fonts);
#endif
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    glfwPollEvents();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    ImGui::Render();
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(12 / 255.0f, 12 / 255.0f, 12 / 255.0f, 180 / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(
        stderr, "%lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
