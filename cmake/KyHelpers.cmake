# ky_test(NAME SOURCES src... LIBS lib...)
# Builds one GoogleTest executable and registers its cases with CTest.
function(ky_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    KY_SOURCE_DIR="${PROJECT_SOURCE_DIR}" KY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # One value per property: a list would be split into separate arguments.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy" ENVIRONMENT_MODIFICATION "KY_TEST=set:1")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/KyResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/KyModules.cmake)
