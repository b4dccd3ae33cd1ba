# Small helpers so that each folder's CMakeLists stays a few lines long.

# Sources of a folder: every .cpp in it (not in its subfolders).
function(corvane_folder_sources out folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# LeakSanitizer's suppressions for the system libraries (tests/lsan.supp) built into
# every test program and fuzz target, so that a plain ctest run needs no environment.
function(corvane_leak_suppressions_source out)
  set(generated ${CMAKE_BINARY_DIR}/LeakSuppressions.cpp)
  if(NOT EXISTS ${generated} OR ${PROJECT_SOURCE_DIR}/tests/lsan.supp IS_NEWER_THAN ${generated})
    file(STRINGS ${PROJECT_SOURCE_DIR}/tests/lsan.supp lines REGEX "^leak:")
    set(body "")
    foreach(line ${lines})
      string(APPEND body "\"${line}\\n\"\n")
    endforeach()
    file(WRITE ${generated} "extern \"C\" const char* __lsan_default_suppressions()\n{\n    return \"\"\n${body};\n}\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)
  set(${out} ${generated} PARENT_SCOPE)
endfunction()

# One GoogleTest program for a test folder: every .cpp in it, registered with CTest.
#   corvane_add_test_program(NAME quillet_tests LIBS quillet [LABELS net] [PROPERTIES name value...])
function(corvane_add_test_program)
  cmake_parse_arguments(T "" "NAME" "LIBS;LABELS;PROPERTIES" ${ARGN})
  if(NOT CORVANE_TESTS)
    return()
  endif()
  corvane_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  corvane_leak_suppressions_source(suppressions)
  add_executable(${T_NAME} ${sources} ${suppressions}
    ${PROJECT_SOURCE_DIR}/tests/platform_support/SystemLibrarySuppressions.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVANE_SCREENSHOT_DIR="${CORVANE_SCREENSHOT_DIR}"
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  include(GoogleTest)
  # ctest runs every test case as its own process; cases of one program share that
  # program's loopback addresses and ports, so they take turns, while programs run
  # side by side on their own address ranges.
  set(properties ENVIRONMENT CORVANE_BACKEND=headless RESOURCE_LOCK ${T_NAME})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  list(APPEND properties ${T_PROPERTIES})
  gtest_discover_tests(${T_NAME} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# A libFuzzer target. With the fuzz preset (clang) it is a real fuzzer; in every
# other build it replays its corpus folder once as a CTest test.
#   corvane_add_fuzz_target(NAME fuzz_quillet_decode SOURCE x.cpp CORPUS tests/data/fuzz/quillet LIBS quillet)
function(corvane_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;SOURCE;CORPUS" "LIBS" ${ARGN})
  corvane_leak_suppressions_source(suppressions)
  add_executable(${F_NAME} ${F_SOURCE} ${suppressions}
    ${PROJECT_SOURCE_DIR}/tests/platform_support/SystemLibrarySuppressions.cpp)
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} Threads::Threads)
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(CORVANE_FUZZ)
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  endif()
  add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME} ${PROJECT_SOURCE_DIR}/${F_CORPUS})
  set_tests_properties(${F_NAME}_corpus PROPERTIES LABELS fuzz
    ENVIRONMENT CORVANE_BACKEND=headless)
endfunction()

# A Google Benchmark program.
#   corvane_add_benchmark(NAME bench_quillet SOURCE quillet_bench.cpp LIBS quillet)
function(corvane_add_benchmark)
  cmake_parse_arguments(B "" "NAME;SOURCE" "LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCE})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# A static library that may still have no sources of its own while its subsystem
# is being built up.
function(corvane_static_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
endfunction()

# A GoogleTest program that runs WebKitGTK on the desktop backend: every case on
# its own Xvfb (tests/platform_gtk/run-on-xvfb), with the desktop tests' helpers.
# Their exit is leak-checked without reading dynamic thread storage: with this C
# library LeakSanitizer's tracer finds a bogus range there once WebKit has started
# its threads and crashes on it. WebKit's shared-pointer releases are kept out of
# the type check (tests/platform_support/WebKitSuppressions.cpp).
# SCREEN gives the X server's size (as 1920x1080) instead of run-on-xvfb's own.
#   corvane_add_webkit_test_program(NAME x LIBS lumora_ui corvane_peer LOCK x [SCREEN 1920x1080])
function(corvane_add_webkit_test_program)
  cmake_parse_arguments(T "" "NAME;LOCK;SCREEN" "LIBS" ${ARGN})
  if(NOT CORVANE_TESTS)
    return()
  endif()
  corvane_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  corvane_leak_suppressions_source(suppressions)
  add_executable(${T_NAME} ${sources} ${suppressions}
    ${PROJECT_SOURCE_DIR}/tests/platform_gtk/TestDesktop.cpp
    ${PROJECT_SOURCE_DIR}/tests/platform_support/SystemLibrarySuppressions.cpp
    ${PROJECT_SOURCE_DIR}/tests/platform_support/WebKitSuppressions.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVANE_SCREENSHOT_DIR="${CORVANE_SCREENSHOT_DIR}"
    CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    CORVANE_WEBKIT_UBSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/webkit-ubsan.supp")
  add_dependencies(${T_NAME} corvane_web corvane_resources)
  set(emulator ${PROJECT_SOURCE_DIR}/tests/platform_gtk/run-on-xvfb)
  if(T_SCREEN)
    set(emulator env CORVANE_XVFB_SCREEN=${T_SCREEN} ${emulator})
  endif()
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  include(GoogleTest)
  gtest_discover_tests(${T_NAME}
    PROPERTIES ENVIRONMENT ASAN_OPTIONS=intercept_tls_get_addr=0 RESOURCE_LOCK ${T_LOCK} LABELS gtk
    DISCOVERY_TIMEOUT 60)
endfunction()
