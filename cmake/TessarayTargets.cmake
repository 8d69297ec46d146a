# Build helpers shared by every folder: one static library per source folder,
# one GoogleTest binary per library, one benchmark program per bench file.

set(TSY_WARNINGS -Wall -Wextra)
if(TSY_WERROR)
  list(APPEND TSY_WARNINGS -Werror)
endif()
# The tests' own code, optimised by g++ 12, draws its known false reports of the string and
# array bounds checks on inlined copies of std::string and std::vector; the program's sources
# keep those checks.
set(TSY_TEST_WARNINGS ${TSY_WARNINGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND TSY_TEST_WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()

if(TSY_SANITIZE)
  add_compile_options(-fsanitize=${TSY_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TSY_SANITIZE})
  if(TSY_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
    # g++ leaves float-to-integer overflow out of "undefined" (clang has it in): a huge number
    # read from a file and cast before its range check must fail the tests.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      add_compile_options(-fsanitize=float-cast-overflow -fno-sanitize-recover=float-cast-overflow)
      add_link_options(-fsanitize=float-cast-overflow)
    endif()
  endif()
endif()

# A library's batches are twice CMake's default size: each batch reads the Qt, FFmpeg and
# standard headers once for all its sources, and reading them is a good part of a library
# batch's compile time under the sanitizers. The test suites' batches keep the default: their
# framework headers are precompiled.
set(TSY_LIBRARY_BATCH_SIZE 16)

# The libraries of logic around the others, with no loop over pictures or sounds: settings, the
# deck protocols, the clip database, the system's services, start-up and the window's
# controllers, pages and models. Under a sanitizer clang's optimiser takes two thirds of their
# compile time and saves their tests next to nothing, so they compile unoptimised there.
set(TSY_SANITIZED_UNOPTIMISED settings deckctrl library system startup qtui qtui/ui qtui/ui/channel qtui/ui/clips
  qtui/ui/edl qtui/ui/models qtui/ui/playback qtui/ui/playlists qtui/ui/preferences qtui/ui/preferences/items
  qtui/ui/record qtui/ui/remote)

# tsy_batched(<target> <on> [<sources per batch>]): compiles the target's sources in batches when
# <on> is set.
function(tsy_batched target on)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${on})
  if(ARGC GREATER 2)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ARGV2})
  endif()
  if(on AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source but the first is an included file to g++, which then warns of
    # file-local types in its classes (test fixtures in anonymous namespaces among them) as if
    # they were in a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tsy_library(<folder> [DEPS <targets>...] [SOURCES <extra>...])
# Builds every .cpp of src/<folder> (not its sub-folders) into the static library tsy_<folder>.
# Headers are included from the src root: #include "base/TessarayThread.h".
function(tsy_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources AND NOT ARG_SOURCES)
    message(STATUS "src/${folder}: no sources yet")
    return()
  endif()
  add_library(tsy_${name} STATIC ${sources} ${ARG_SOURCES})
  tsy_batched(tsy_${name} ${TSY_UNITY_BUILD} ${TSY_LIBRARY_BATCH_SIZE})
  target_include_directories(tsy_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(tsy_${name} PRIVATE ${TSY_WARNINGS})
  if(TSY_SANITIZE AND folder IN_LIST TSY_SANITIZED_UNOPTIMISED)
    target_compile_options(tsy_${name} PRIVATE -O0)
  endif()
  target_link_libraries(tsy_${name} PUBLIC ${ARG_DEPS})
endfunction()

# tsy_resource_tree(<name> <folder> <prefix> <patterns>...)
# Every file below <folder> that matches a pattern, at its path below <folder>, as the resource
# tree qrc:/<prefix>/; sets <name>_resources to the sources that carry it, for a library's
# sources. A program registers the tree with Q_INIT_RESOURCE(<name>), since the resources of a
# static library are not registered on their own.
function(tsy_resource_tree name folder prefix)
  list(TRANSFORM ARGN PREPEND ${folder}/ OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${patterns})
  list(SORT files)
  set(qrc "<RCC>\n  <qresource prefix=\"/${prefix}\">\n")
  foreach(file IN LISTS files)
    string(APPEND qrc "    <file alias=\"${file}\">${folder}/${file}</file>\n")
  endforeach()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  # Rewritten only when the list changes, so an unchanged tree does not rebuild the resources.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc CONTENT "${qrc}")
  qt5_add_resources(resources ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
  set(${name}_resources ${resources} PARENT_SCOPE)
endfunction()

# tsy_test_support(<sources>...)
# The tests' shared helpers that loop over whole pictures and sounds (making the ones a suite
# feeds, comparing the ones it gets back), as the library tsy_test_support that every suite links.
# It keeps the build's optimisation, like the program's libraries, while the suites' own code is
# unoptimised.
function(tsy_test_support)
  add_library(tsy_test_support STATIC ${ARGN})
  tsy_batched(tsy_test_support ${TSY_UNITY_BUILD} ${TSY_LIBRARY_BATCH_SIZE})
  target_include_directories(tsy_test_support PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(tsy_test_support PRIVATE ${TSY_TEST_WARNINGS})
endfunction()

# tsy_test_options(<target>): the compile options of a test program. A suite's own code is glue
# around the libraries and tsy_test_support, which keep their optimisation; the optimiser takes
# most of a test source's compile time and would save its run next to nothing, so it compiles
# unoptimised in every build.
function(tsy_test_options target)
  target_compile_options(${target} PRIVATE ${TSY_TEST_WARNINGS} -O0)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without a time stamp in it the precompiled header can be taken from the compiler cache.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  # A precompiled header is only read with the code and thread options it was made with, and
  # some suites' libraries bring Qt's -fPIC or -pthread: every test program compiles with both.
  target_compile_options(${target} PRIVATE -fPIC -pthread)
  target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main)
endfunction()

# tsy_framework_headers(): the program tsy_framework_headers, made on first use, that precompiles
# the test framework's headers for every suite. It is compiled with the suites' options (the
# compilers refuse a precompiled header made with others).
function(tsy_framework_headers)
  if(NOT TARGET tsy_framework_headers)
    set(source ${PROJECT_BINARY_DIR}/tests/tsy_framework_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The test framework's headers, precompiled for the suites.\n")
    add_executable(tsy_framework_headers ${source})
    tsy_test_options(tsy_framework_headers)
    target_precompile_headers(tsy_framework_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  endif()
endfunction()

# tsy_tests(<folder> DEPS <targets>... [LABELS <labels>...])
# Builds every .cpp of tests/<folder> into tsy_<folder>_tests and registers each test with CTest.
# The label "tsan" marks suites of the threading core that also run under ThreadSanitizer.
function(tsy_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(STATUS "tests/${folder}: no tests yet")
    return()
  endif()
  add_executable(tsy_${name}_tests ${sources})
  tsy_batched(tsy_${name}_tests ${TSY_UNITY_TESTS})
  tsy_test_options(tsy_${name}_tests)
  # Every test source includes the test framework's large headers: the suites read them
  # precompiled once for all of them.
  tsy_framework_headers()
  target_precompile_headers(tsy_${name}_tests REUSE_FROM tsy_framework_headers)
  target_compile_definitions(tsy_${name}_tests PRIVATE
    TSY_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TSY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(tsy_${name}_tests PRIVATE ${ARG_DEPS} tsy_test_support)
  # One label per suite (a list would be split apart by the discovery script).
  set(label ${name})
  if("tsan" IN_LIST ARG_LABELS)
    set(label tsan)
  endif()
  if(TSY_TESTS_PER_SUITE)
    # A run of suites shares a process, and with it the time that process may take.
    tsy_suite_tests(tsy_${name}_tests ${label} 1800)
  else()
    # Test names without the printed parameter values: those of pointers change with every build.
    gtest_discover_tests(tsy_${name}_tests
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 600)
  endif()
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TSY_TSAN_TEST_TARGETS tsy_${name}_tests)
  endif()
endfunction()

# tsy_benchmark(<name> DEPS <targets>...): bench/<name>.cpp as the program bench_<name>.
function(tsy_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_compile_options(bench_${name} PRIVATE ${TSY_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(benchmarks bench_${name})
endfunction()

# tsy_side_library(<folder> <name> <source> DEPS <targets>...)
# Moves one source of tsy_<folder> into a library of its own, tsy_<folder>_<name>, so that only
# its users link what it needs (a private link of a static library still reaches every program
# that links it).
function(tsy_side_library folder name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" base "${folder}")
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  get_target_property(sources tsy_${base} SOURCES)
  list(REMOVE_ITEM sources ${path})
  set_property(TARGET tsy_${base} PROPERTY SOURCES ${sources})
  add_library(tsy_${base}_${name} STATIC ${path})
  target_compile_options(tsy_${base}_${name} PRIVATE ${TSY_WARNINGS})
  target_link_libraries(tsy_${base}_${name} PUBLIC tsy_${base} ${ARG_DEPS})
endfunction()

# tsy_lower_library(<folder> <name> SOURCES <source>... DEPS <targets>...)
# Moves sources of tsy_<folder> into a library below it, tsy_<folder>_<name>, which tsy_<folder>
# links: for a folder whose sub-folders build on part of it while the rest builds on them.
function(tsy_lower_library folder name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  string(REPLACE "/" "_" base "${folder}")
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  get_target_property(sources tsy_${base} SOURCES)
  list(REMOVE_ITEM sources ${ARG_SOURCES})
  set_property(TARGET tsy_${base} PROPERTY SOURCES ${sources})
  add_library(tsy_${base}_${name} STATIC ${ARG_SOURCES})
  tsy_batched(tsy_${base}_${name} ${TSY_UNITY_BUILD} ${TSY_LIBRARY_BATCH_SIZE})
  target_include_directories(tsy_${base}_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(tsy_${base}_${name} PRIVATE ${TSY_WARNINGS})
  target_link_libraries(tsy_${base}_${name} PUBLIC ${ARG_DEPS})
  target_link_libraries(tsy_${base} PUBLIC tsy_${base}_${name})
endfunction()
