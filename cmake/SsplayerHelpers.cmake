# ssplayer_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS unit ...])
# Builds one GoogleTest program into bin/ and registers its tests with CTest.
# Every test runs with the offscreen Qt platform unless it sets up a display of its own.
include(GoogleTest)
function(ssplayer_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${ARG_LABELS}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SSPLAYER_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
