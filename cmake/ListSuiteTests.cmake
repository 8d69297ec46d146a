# Run by tsy_suite_tests after a build of a GoogleTest program: lists its tests and writes the
# CTest file that registers them, a test per run of up to eight consecutive suites and one per
# test that TSY_SOLO_TESTS names.
# Input: PROGRAM, TARGET, LABEL, TIMEOUT, SOLO_FILE, WORKING_DIRECTORY, OUTPUT.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
  TIMEOUT 300)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
file(READ "${SOLO_FILE}" solo)

# A suite line is its name and a dot ("Prefix/Suite.", a comment may follow); a test line is two
# spaces and the test's name (a comment may follow). Only the names count: the comments, which
# print parameter values, are dropped before the listing is split into lines.
string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "[" "" listing "${listing}")
string(REPLACE "]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# Suites per process: a process start under a sanitizer costs a good part of a second, while
# the runs stay many and short enough to share the cores evenly.
set(suites_per_run 8)

set(script "")
set(names "")
set(suite "")
set(grouped 0)
set(left_out "")
set(run_filters "")

macro(add_ctest name filter)
  string(APPEND script "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABEL}]==] TIMEOUT ${TIMEOUT} "
    "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
  list(APPEND names "${name}")
endmacro()

# The run of the suites gathered so far, as "<target>/<n>", leaving out their solo tests.
macro(close_run)
  if(NOT run_filters STREQUAL "")
    list(JOIN run_filters ":" filter)
    if(NOT left_out STREQUAL "")
      list(JOIN left_out ":" excluded)
      string(APPEND filter "-${excluded}")
    endif()
    list(LENGTH names index)
    add_ctest("${TARGET}/${index}" "${filter}")
  endif()
  set(run_filters "")
  set(left_out "")
endmacro()

macro(close_suite)
  if(NOT suite STREQUAL "" AND grouped GREATER 0)
    list(APPEND run_filters "${suite}.*")
    list(LENGTH run_filters gathered)
    if(gathered EQUAL suites_per_run)
      close_run()
    endif()
  endif()
  set(grouped 0)
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    close_suite()
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    set(test "${suite}.${CMAKE_MATCH_1}")
    if(NOT solo STREQUAL "" AND test MATCHES "${solo}")
      add_ctest("${test}" "${test}")
      list(APPEND left_out "${test}")
    else()
      math(EXPR grouped "${grouped} + 1")
    endif()
  endif()
endforeach()
close_suite()
close_run()

string(APPEND script "set([==[${TARGET}_TESTS]==] [==[${names}]==])\n")
file(WRITE "${OUTPUT}" "${script}")
