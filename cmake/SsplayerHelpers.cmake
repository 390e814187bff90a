# ssplayer_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS label])
# Builds one GoogleTest program into bin/ and registers its tests with CTest.
# Every test runs with the offscreen Qt platform unless it sets up a display of its own.
include(GoogleTest)
function(ssplayer_add_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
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
  # Tests that share a resource (RESOURCE_LOCK name) run one at a time.
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # A sanitizer build on a busy machine can take more than the default 5 s to list.
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABELS} ENVIRONMENT "QT_QPA_PLATFORM=${platform}" ${lock})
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

# ssplayer_add_plugin(TARGET OUTPUT_NAME name SOURCES a.cpp LIBS lib... LOADER lib
#                     FILE_DEFINITION NAME): a plugin the player loads with QLibrary, built
# into the plugin folder beside bin/ (SSPLAYER_PLUGIN_BUILD_DIR), where the player in the
# build tree looks. The LOADER library is told the plugin's file name (as NAME); where
# plugins are looked for is src/plugins' rule.
function(ssplayer_add_plugin target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;LOADER;FILE_DEFINITION" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${SSPLAYER_PLUGIN_BUILD_DIR})
  target_compile_definitions(${ARG_LOADER} PRIVATE
    ${ARG_FILE_DEFINITION}="$<TARGET_FILE_NAME:${target}>")
endfunction()
