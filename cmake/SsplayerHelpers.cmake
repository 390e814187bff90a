# ssplayer_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS label])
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
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    # gtest_discover_tests flattens its properties into one list: a second label
    # would be read as a property's name and swallow the environment.
    message(FATAL_ERROR "${name}: one label per test program")
  endif()
  # Under ThreadSanitizer every pixel loop runs many times slower, and Qt hands large
  # pictures to its own thread pool, whose hand-overs the sanitizer cannot see: a
  # small screen keeps the show's frames small.
  set(platform offscreen)
  if(SSPLAYER_SANITIZE MATCHES "thread")
    set(platform "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/small_screen.json")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # A sanitizer build on a busy machine can take more than the default 5 s to list.
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABELS} ENVIRONMENT "QT_QPA_PLATFORM=${platform}")
endfunction()

# ssplayer_add_subsystem(NAME DEPS lib...): the static library ss_NAME made of every
# .cpp in the calling folder except main.cpp.
function(ssplayer_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(ss_${name} STATIC ${sources})
  target_include_directories(ss_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ss_${name} PUBLIC ${ARG_DEPS})
endfunction()
