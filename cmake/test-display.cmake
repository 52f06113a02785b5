# Window tests run on one Xvfb display that the test run starts first and stops last, one test
# at a time and alone (their frame timing is measured). sorvel_window_tests(<target> <prefix>) discovers a GoogleTest program's tests as
# window tests, their names beginning with <prefix>;
# the program reads the display from SORVEL_TEST_DISPLAY_FILE (see testing/window/window_test_main.cpp).
set(SORVEL_TEST_DISPLAY_STATE "${CMAKE_BINARY_DIR}/test-display")

if(SORVEL_TESTS)
    add_test(NAME test_display_start
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/test-display.sh" start "${SORVEL_TEST_DISPLAY_STATE}")
    add_test(NAME test_display_stop
        COMMAND "${PROJECT_SOURCE_DIR}/cmake/test-display.sh" stop "${SORVEL_TEST_DISPLAY_STATE}")
    set_tests_properties(test_display_start PROPERTIES FIXTURES_SETUP test_display)
    set_tests_properties(test_display_stop PROPERTIES FIXTURES_CLEANUP test_display)
endif()

function(sorvel_window_tests target prefix)
    if(WIN32)
        # The Windows build's windows are checked by the capture comparison of scripts/test;
        # these programs drive the test display of a Linux build.
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
        return()
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${prefix}"
        PROPERTIES
            FIXTURES_REQUIRED test_display
            RUN_SERIAL TRUE
            TIMEOUT 60
            ENVIRONMENT "SORVEL_TEST_DISPLAY_FILE=${SORVEL_TEST_DISPLAY_STATE}/display")
endfunction()
