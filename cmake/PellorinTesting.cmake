# Unit tests are the same GoogleTest programs in both builds. Natively they come from the
# distribution's GoogleTest; the Windows build compiles the distribution's GoogleTest sources
# with mingw-w64 and runs every test program under Wine, in a prefix inside the build tree.
if(PELLORIN_FUZZ)
  return()
endif()

enable_testing()

if(PELLORIN_WINDOWS)
  set(PELLORIN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
  if(NOT EXISTS ${PELLORIN_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found at ${PELLORIN_GTEST_SOURCE}: apt-get install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${PELLORIN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own CMake defines the GTest:: aliases.

  set(PELLORIN_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh)
  # What the Wine scripts exit with when this machine cannot run the program at all (an x86
  # program where Wine's 32-bit side cannot run): ctest reports the test as skipped.
  set(PELLORIN_WINE_SKIP_CODE 77)
  set(PELLORIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # The template every prefix of this build tree is copied from (cmake/wine-env.sh), made by
  # wineboot once for each run: a test that makes a prefix requires the fixture wine_template.
  add_test(NAME wine.template COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh template ${CMAKE_BINARY_DIR}/wine-template)
  set_tests_properties(wine.template PROPERTIES FIXTURES_SETUP wine_template)
  # One private prefix for the unit tests of the whole run, made once and ended at the end.
  add_test(NAME wine.prefix.setup COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh setup ${PELLORIN_WINE_PREFIX})
  add_test(NAME wine.prefix.teardown COMMAND ${CMAKE_SOURCE_DIR}/cmake/wine-prefix.sh teardown ${PELLORIN_WINE_PREFIX})
  set_tests_properties(wine.prefix.setup PROPERTIES FIXTURES_SETUP wine FIXTURES_REQUIRED wine_template)
  set_tests_properties(wine.prefix.teardown PROPERTIES FIXTURES_CLEANUP wine)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# pellorin_add_test(NAME <name> SOURCES ... LIBS ... [ENV VAR=value ...])
# One test program. Natively ctest runs each of its tests on its own; under Wine the program
# runs once as a whole (discovering tests would mean starting Wine once per test).
function(pellorin_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  if(PELLORIN_WINDOWS)
    add_test(NAME ${T_NAME} COMMAND ${PELLORIN_WINE_RUN} ${PELLORIN_WINE_PREFIX} $<TARGET_FILE:${T_NAME}>)
    # The runs of one program share the prefix and what its tests leave in it for a moment (their
    # registry keys under HKCU, their files): two at once saw each other's keys come and go.
    set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "LC_ALL=C.UTF-8;${T_ENV}"
                         SKIP_RETURN_CODE ${PELLORIN_WINE_SKIP_CODE} RESOURCE_LOCK ${T_NAME})
    # Once more eight hours east of UTC: the prefix's own zone is the machine's, UTC here, where a
    # file time that skipped its local-time conversion still comes out right.
    add_test(NAME ${T_NAME}.utc+8 COMMAND ${PELLORIN_WINE_RUN} ${PELLORIN_WINE_PREFIX} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME}.utc+8 PROPERTIES FIXTURES_REQUIRED wine
                         ENVIRONMENT "LC_ALL=C.UTF-8;PELLORIN_WINE_TZ=CST-8;${T_ENV}"
                         SKIP_RETURN_CODE ${PELLORIN_WINE_SKIP_CODE} RESOURCE_LOCK ${T_NAME})
  else()
    gtest_discover_tests(${T_NAME} TEST_PREFIX "${T_NAME}." DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()

# A Windows-only test program run a second time under a Chinese locale (ANSI code page 936).
function(pellorin_add_wine_locale_run TEST_TARGET LOCALE FILTER)
  if(PELLORIN_WINDOWS AND TARGET ${TEST_TARGET})
    add_test(NAME ${TEST_TARGET}.${LOCALE}
             COMMAND ${PELLORIN_WINE_RUN} ${PELLORIN_WINE_PREFIX} $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=${FILTER})
    set_tests_properties(${TEST_TARGET}.${LOCALE} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "LC_ALL=${LOCALE}"
                         SKIP_RETURN_CODE ${PELLORIN_WINE_SKIP_CODE} RESOURCE_LOCK ${TEST_TARGET})
  endif()
endfunction()

# pellorin_add_test_folder(<name> LIBS ...): every *_test.cpp of the current folder in one
# test program <name>, so adding a test file needs no CMake edit; tests of one system's half
# sit in win/ or posix/ below it and join the build of that system.
function(pellorin_add_test_folder NAME)
  cmake_parse_arguments(T "" "" "LIBS;ENV" ${ARGN})
  if(PELLORIN_WINDOWS)
    set(_half win)
  else()
    set(_half posix)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/${_half}/*_test.cpp)
  if(_tests)
    pellorin_add_test(NAME ${NAME} SOURCES ${_tests} LIBS ${T_LIBS} ENV ${T_ENV})
  endif()
endfunction()
