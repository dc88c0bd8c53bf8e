# Shared build settings for our own targets.

if(BREVALON_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# Warnings are errors on our own code (never on headers of other projects).
function(brevalon_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    $<$<CXX_COMPILER_ID:Clang>:-Wno-gnu-zero-variadic-macro-arguments>)
endfunction()

# Adds every listed folder that has a CMakeLists.txt.
function(brevalon_add_subdirs_if)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every immediate subfolder of PARENT that has a CMakeLists.txt, in name order.
function(brevalon_add_subdirs parent)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/CMakeLists.txt)
    add_subdirectory(${parent})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${parent}
       ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${parent}/${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest executable of ours, registered with CTest. QT gives it the
# test main that makes a QApplication (tests/support) instead of GoogleTest's.
# brevalon_test(NAME [QT] SOURCES ... LIBS ... [LABELS ...] [PROPERTIES name value ...])
function(brevalon_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  brevalon_warnings(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  if(T_QT OR "qt_test_main" IN_LIST T_LIBS)
    list(REMOVE_ITEM T_LIBS qt_test_main)
    set(test_main qt_test_main)
  else()
    set(test_main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${test_main} GTest::gtest GTest::gmock)
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  list(APPEND props ${T_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# A libFuzzer target, built only in the clang fuzzing build. CTest runs it for
# $FUZZ_SECONDS seconds (10 when unset; `make fuzz` gives 60), starting from
# the seed inputs in CORPUS, so that CI catches crashes the fuzzer reaches.
# What it finds is left in <build>/<folder>/<name>.fuzz/ (crash-*, corpus/).
# brevalon_fuzz(NAME SOURCES ... LIBS ... [CORPUS dir] [RUNS n])
# RUNS is still accepted from older callers; the time bounds every run now.
function(brevalon_fuzz name)
  if(NOT BREVALON_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "RUNS;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  brevalon_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${F_CORPUS}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}.fuzz -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(${name} PROPERTIES LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
