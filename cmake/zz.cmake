# Build helpers shared by every folder.

set(ZZ_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
set(ZZ_TESTDATA ${ZZ_ROOT}/../shared/testdata CACHE PATH "Conformance corpus (bmp, tga, jpeg, wav, xfile, module)")

add_library(zz_options INTERFACE)
target_include_directories(zz_options INTERFACE ${ZZ_ROOT})
target_compile_options(zz_options INTERFACE -Wall -Wextra)
if(ZZ_WERROR)
  target_compile_options(zz_options INTERFACE -Werror)
endif()
if(ZZ_SANITIZE)
  target_compile_options(zz_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zz_options INTERFACE -fsanitize=address,undefined)
endif()

# Developers may leave out folders that are mid-change in a shared tree: -DZZ_SKIP_FOLDERS="a;b".
set(ZZ_SKIP_FOLDERS "" CACHE STRING "Folders to leave out of a development build")

function(zz_add_folder folder)
  if(folder IN_LIST ZZ_SKIP_FOLDERS)
    message(STATUS "Leaving out ${folder}")
    return()
  endif()
  if(EXISTS ${ZZ_ROOT}/${folder}/CMakeLists.txt)
    add_subdirectory(${ZZ_ROOT}/${folder} ${CMAKE_BINARY_DIR}/${folder})
  endif()
endfunction()

# zz_library(NAME SOURCES ... [DEPS ...])
function(zz_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A folder whose sources are still to come builds as an empty library.
    set(ARG_SOURCES ${ZZ_ROOT}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zz_options ${ARG_DEPS})
endfunction()

# zz_test(NAME SOURCES ... [DEPS ...] [LABELS ...]): one GoogleTest program, its cases run by CTest.
function(zz_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zz_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZZ_TESTDATA="${ZZ_TESTDATA}" ZZ_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # An empty LABELS value would swallow the next property's name, so labels are added only when given.
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Tests that open windows on the X server share its one pointer, keyboard focus and screen: the
# tests of `target` whose names match `pattern` take turns with every other such test. The tests
# are discovered when CTest starts, so the lock is set by a file CTest reads after that list.
function(zz_x11_window_tests target pattern)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_x11_lock.cmake)
  file(WRITE ${file} "foreach(test IN LISTS ${target}_TESTS)
  if(test MATCHES \"${pattern}\")
    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK zz_x11_input)
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
