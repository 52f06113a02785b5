# The window toolkit and the WebP encoder for the 64-bit Windows build, made from Debian's source
# packages of the versions the Linux build links (fetched by scripts/fetch-toolkit):
#   toolkit_imgui  Dear ImGui 1.86 with its GLFW and OpenGL 3 back ends and std::string helpers,
#                  over GLFW 3.3 (Win32 back end) and OpenGL; stb from libstb-dev's headers, as
#                  Debian's own build of ImGui uses them
#   toolkit_webp   libwebp's encoder
# Included before the project's warning flags: third-party code keeps its own flags.
enable_language(C)
set(SORVEL_TOOLKIT_SOURCES "${PROJECT_SOURCE_DIR}/build/toolkit-sources" CACHE PATH
    "Unpacked Debian sources of imgui, glfw3 and libwebp (scripts/fetch-toolkit)")
foreach(package imgui glfw3 libwebp)
    if(NOT EXISTS "${SORVEL_TOOLKIT_SOURCES}/${package}/CMakeLists.txt"
       AND NOT EXISTS "${SORVEL_TOOLKIT_SOURCES}/${package}/imgui.h")
        message(FATAL_ERROR "${package} sources missing in ${SORVEL_TOOLKIT_SOURCES}: run scripts/fetch-toolkit")
    endif()
endforeach()

set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
add_subdirectory("${SORVEL_TOOLKIT_SOURCES}/glfw3" "${CMAKE_BINARY_DIR}/toolkit/glfw" EXCLUDE_FROM_ALL SYSTEM)

# stb's headers are reached as <stb/...> through a folder that holds nothing else, so the host's
# other headers never enter the cross build.
set(stb_include "${CMAKE_BINARY_DIR}/toolkit/stb-include")
file(MAKE_DIRECTORY "${stb_include}")
file(CREATE_LINK /usr/include/stb "${stb_include}/stb" SYMBOLIC)

# Debian's libstb holds the implementations that the Linux build links: the image reader and
# writer are compiled here once.
set(stb_impl "${CMAKE_BINARY_DIR}/toolkit/stb_impl.c")
file(WRITE "${stb_impl}" "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(toolkit_stb STATIC "${stb_impl}")
target_include_directories(toolkit_stb SYSTEM PUBLIC "${stb_include}" "${stb_include}/stb")
target_compile_options(toolkit_stb PRIVATE -w)

set(imgui_dir "${SORVEL_TOOLKIT_SOURCES}/imgui")
add_library(toolkit_imgui STATIC
    "${imgui_dir}/imgui.cpp" "${imgui_dir}/imgui_draw.cpp" "${imgui_dir}/imgui_tables.cpp"
    "${imgui_dir}/imgui_widgets.cpp" "${imgui_dir}/backends/imgui_impl_glfw.cpp"
    "${imgui_dir}/backends/imgui_impl_opengl3.cpp" "${imgui_dir}/misc/cpp/imgui_stdlib.cpp")
target_include_directories(toolkit_imgui SYSTEM PUBLIC
    "${imgui_dir}" "${imgui_dir}/backends" "${imgui_dir}/misc/cpp")
target_compile_definitions(toolkit_imgui PRIVATE
    "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
    "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_compile_options(toolkit_imgui PRIVATE -w)
target_link_libraries(toolkit_imgui PUBLIC toolkit_stb glfw opengl32 gdi32 imm32)

foreach(option ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS)
    set(WEBP_BUILD_${option} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory("${SORVEL_TOOLKIT_SOURCES}/libwebp" "${CMAKE_BINARY_DIR}/toolkit/libwebp" EXCLUDE_FROM_ALL SYSTEM)
add_library(toolkit_webp INTERFACE)
target_link_libraries(toolkit_webp INTERFACE webp)
target_include_directories(toolkit_webp SYSTEM INTERFACE "${SORVEL_TOOLKIT_SOURCES}/libwebp/src")
