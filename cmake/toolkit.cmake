# The window toolkit, made from Debian's source package for every build so that Linux and Windows
# share one configuration (fetched by scripts/fetch-toolkit):
#   toolkit_imgui  Dear ImGui 1.86 with its GLFW and OpenGL 3 back ends and std::string helpers,
#                  with 32-bit characters (IMGUI_USE_WCHAR32: typed text, the font atlas and
#                  drawing carry every Unicode scalar value, those above U+FFFF included), fonts
#                  rasterised by stb_truetype from libstb-dev's headers, as Debian's own build of
#                  ImGui uses them
#   toolkit_webp   libwebp's encoder
# On Windows GLFW 3.3 (Win32 back end) and libwebp are made from Debian's sources of the versions
# the Linux build links; on Linux they are Debian's libraries.
# Included before the project's warning flags: third-party code keeps its own flags.
enable_language(C)
set(SORVEL_TOOLKIT_SOURCES "${PROJECT_SOURCE_DIR}/build/toolkit-sources" CACHE PATH
    "Unpacked Debian sources of imgui, glfw3 and libwebp (scripts/fetch-toolkit)")
set(toolkit_packages imgui)
if(WIN32)
    list(APPEND toolkit_packages glfw3 libwebp)
endif()
foreach(package IN LISTS toolkit_packages)
    if(NOT EXISTS "${SORVEL_TOOLKIT_SOURCES}/${package}/CMakeLists.txt"
       AND NOT EXISTS "${SORVEL_TOOLKIT_SOURCES}/${package}/imgui.h")
        message(FATAL_ERROR "${package} sources missing in ${SORVEL_TOOLKIT_SOURCES}: run scripts/fetch-toolkit")
    endif()
endforeach()

if(WIN32)
    set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
    set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
    set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
    set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
    add_subdirectory("${SORVEL_TOOLKIT_SOURCES}/glfw3" "${CMAKE_BINARY_DIR}/toolkit/glfw" EXCLUDE_FROM_ALL SYSTEM)
    set(toolkit_system_libraries glfw opengl32 gdi32 imm32)
else()
    find_package(glfw3 3.3 REQUIRED)
    find_package(OpenGL REQUIRED)
    set(toolkit_system_libraries glfw OpenGL::GL ${CMAKE_DL_LIBS})
endif()

# stb's headers are reached as <stb/...> through a folder that holds nothing else, so the host's
# other headers never enter the cross build.
set(stb_include "${CMAKE_BINARY_DIR}/toolkit/stb-include")
file(MAKE_DIRECTORY "${stb_include}")
file(CREATE_LINK /usr/include/stb "${stb_include}/stb" SYMBOLIC)

# The image reader and writer of Debian's libstb, compiled here once.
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
# Every user of imgui.h must see the same character type.
target_compile_definitions(toolkit_imgui PUBLIC IMGUI_USE_WCHAR32)
target_compile_definitions(toolkit_imgui PRIVATE
    "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
    "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_compile_options(toolkit_imgui PRIVATE -w)
target_link_libraries(toolkit_imgui PUBLIC toolkit_stb ${toolkit_system_libraries})

if(WIN32)
    foreach(option ANIM_UTILS CWEBP DWEBP GIF2WEBP IMG2WEBP VWEBP WEBPINFO LIBWEBPMUX WEBPMUX EXTRAS)
        set(WEBP_BUILD_${option} OFF CACHE BOOL "" FORCE)
    endforeach()
    add_subdirectory("${SORVEL_TOOLKIT_SOURCES}/libwebp" "${CMAKE_BINARY_DIR}/toolkit/libwebp" EXCLUDE_FROM_ALL SYSTEM)
    add_library(toolkit_webp INTERFACE)
    target_link_libraries(toolkit_webp INTERFACE webp)
    target_include_directories(toolkit_webp SYSTEM INTERFACE "${SORVEL_TOOLKIT_SOURCES}/libwebp/src")
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
    add_library(toolkit_webp INTERFACE)
    target_link_libraries(toolkit_webp INTERFACE PkgConfig::WEBP)
endif()
