# Window tests run on one Xvfb display that the test run starts first and stops last. Their time
# is the test's own (ui::FrameDriver), so they run beside each other and beside other tests; the
# desktop walks start a window manager on the display, which would manage every other test's
# window, so they run alone. sorvel_window_tests(<target> <prefix> [DESKTOP <filter>]) discovers
# a GoogleTest program's tests as window tests (label `window`), their names beginning with
# <prefix>; the tests that the GoogleTest filter <filter> selects are desktop walks (labels
# `window` and `slow`). The program reads the display from SORVEL_TEST_DISPLAY_FILE (see
# testing/window/window_test_main.cpp).
set(SORVEL_TEST_DISPLAY_STATE "${CMAKE_BINARY_DIR}/test-display")

if(SORVEL_TESTS)
    add_test(NAME test_display_start
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/test-display.sh" start "${SORVEL_TEST_DISPLAY_STATE}")
    add_test(NAME test_display_stop
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/test-display.sh" stop "${SORVEL_TEST_DISPLAY_STATE}")
    set_tests_properties(test_display_start PROPERTIES FIXTURES_SETUP test_display LABELS window)
    set_tests_properties(test_display_stop PROPERTIES FIXTURES_CLEANUP test_display LABELS window)
endif()

function(sorvel_window_tests target prefix)
    cmake_parse_arguments(arg "" "DESKTOP" "" ${ARGN})
    if(WIN32)
        # The Windows build's windows are checked by the capture comparison of scripts/test;
        # these programs drive the test display of a Linux build.
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        return()
    endif()
    set(on_display
        FIXTURES_REQUIRED test_display
        ENVIRONMENT "SORVEL_TEST_DISPLAY_FILE=${SORVEL_TEST_DISPLAY_STATE}/display")
    # The time-outs only end a hung test: a sanitized build on a loaded machine takes minutes. A
    # desktop walk waits for other programs several times, each wait bounded by a minute (the
    # walks' limit and a child's end limit), and fails with a message at that bound: its time-out
    # leaves room for several such failures before CTest's kill.
    set(window_timeout 180)
    set(walk_timeout 600)
    if(NOT arg_DESKTOP)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
            PROPERTIES ${on_display} TIMEOUT ${window_timeout} LABELS window)
        return()
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
        TEST_FILTER "-${arg_DESKTOP}"
        PROPERTIES ${on_display} TIMEOUT ${window_timeout} LABELS window)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
        TEST_FILTER "${arg_DESKTOP}" TEST_LIST ${target}_desktop_walks
        PROPERTIES ${on_display} TIMEOUT ${walk_timeout} RUN_SERIAL TRUE)
    # Two labels do not pass through discovery's properties (it splits the list): they are set
    # on the discovered tests by a file read after them.
    set(labels "${CMAKE_CURRENT_BINARY_DIR}/${target}_desktop_labels.cmake")
    file(WRITE "${labels}" "if(${target}_desktop_walks)\n"
        "    set_tests_properties(\${${target}_desktop_walks} PROPERTIES LABELS \"window;slow\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels}")
endfunction()
