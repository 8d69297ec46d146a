# Read by CTest after the suite's tests are listed, in the sanitized builds. Each program test runs
# the whole program, which under a sanitizer holds several gigabytes, and paces a card's clock by
# what the program has done, which a machine loaded with other sanitized whole programs delays
# past what a peer or a deck waits for: they take turns, one at a time beside the other suites.
# The build the program ships as runs them a few at a time, as its test command chooses.
foreach(test IN LISTS tsy_startup_tests_TESTS)
  if(test MATCHES "^Application\\.")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK tsy_application_probe)
  endif()
endforeach()
