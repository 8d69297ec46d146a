# tsy_suite_tests(<target> <label> <timeout>)
# Registers the tests of a GoogleTest program with CTest a few whole test suites at a time: each
# run of up to eight consecutive suites of the program is one CTest test, "<target>/<n>", that
# runs all their tests in one process. Under a sanitizer a process start costs a good part of a
# second (the sanitizer's runtime, the program's relocations, the leak check at its end), more
# than most tests take, so a test per process spends more on starting than on testing. Tests
# whose full names match the regular expression in TSY_SOLO_TESTS keep a CTest test of their own
# (and their run leaves them out), so that a run can choose or skip them by name as before.
# Like gtest_discover_tests, the tests are listed after each build of the program; a program not
# built stands in the test list as "<target>_NOT_BUILT".
set(TSY_SOLO_TESTS "" CACHE STRING "Tests that keep a CTest test of their own where suites are registered whole")

function(tsy_suite_tests target label timeout)
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(solo_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_solo.txt")
  # Kept in a file, where no shell or generator reads its characters.
  file(CONFIGURE OUTPUT "${solo_file}" CONTENT "${TSY_SOLO_TESTS}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${listed}"
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "TARGET=${target}" -D "LABEL=${label}"
            -D "TIMEOUT=${timeout}" -D "SOLO_FILE=${solo_file}" -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
            -D "OUTPUT=${listed}" -P "${PROJECT_SOURCE_DIR}/cmake/ListSuiteTests.cmake"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${listed}\")\n  include(\"${listed}\")\nelse()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
