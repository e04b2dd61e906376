# One helper per kind of target, so every target of a kind is built the same way.

# What every test program runs with. The XDG folders point into the build tree: a test that
# resolves the installed layout never writes into the home folder of whoever runs the tests.
set(VESTREL_TEST_ENVIRONMENT
  "VESTREL_BIN=${VESTREL_BIN_DIR}" "VESTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data"
  "VESTREL_NO_OPEN=1" "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
  "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/xdg/data"
  "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/tests/xdg/state")

# vestrel_logic_library(NAME SOURCES... [LINKS ...])
# A static logic library: QtCore only, never Qt Widgets.
function(vestrel_logic_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LINKS})
endfunction()

# vestrel_shared_dll(NAME FILE_NAME SOURCES... [LINKS ...])
# A shared library laid into bin/Dll under the exact file name the program looks for.
function(vestrel_shared_dll name file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${file_name}
    LIBRARY_OUTPUT_DIRECTORY ${VESTREL_DLL_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # A library the program loads by name, not linked: plain data permissions, like Debian's.
  install(TARGETS ${name} LIBRARY DESTINATION ${VESTREL_INSTALL_DIR}/Dll
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# vestrel_test(NAME LABEL unit|gui|integration SOURCES... [LINKS ...] [TIMEOUT s])
# A GoogleTest executable registered with ctest under its label.
function(vestrel_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESTREL_TEST_BIN_DIR})
  target_link_libraries(${name} PRIVATE vestrel_testsupport ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${VESTREL_TEST_ENVIRONMENT}")
endfunction()

# vestrel_fuzz_target(NAME MAX_LEN bytes SOURCES... LINKS ...)
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput, LINKS are the libraries it exercises.
# Built into fuzz/bin of the build tree, outside the program folder.
# - With -DVESTREL_FUZZ=ON (clang): a libFuzzer program with ASan and UBSan. The whole build then
#   compiles with coverage for libFuzzer (top CMakeLists.txt), so the linked libraries' paths
#   guide it. MAX_LEN is the largest input worth trying; it goes to fuzz/bin/NAME.options, whose
#   [libfuzzer] lines scripts/fuzz passes as options.
# - Otherwise: the same source over fuzz/ReplayMain.cpp, a ctest test (label unit) that feeds it
#   every file of fuzz/seeds/NAME and fuzz/regressions/NAME once, so a target that no longer
#   links or a crash on a kept input fails the normal test run.
function(vestrel_fuzz_target name)
  cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_MAX_LEN)
    message(FATAL_ERROR "vestrel_fuzz_target(${name}): MAX_LEN is required")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESTREL_FUZZ_BIN_DIR})
  if(VESTREL_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    file(WRITE ${VESTREL_FUZZ_BIN_DIR}/${name}.options "[libfuzzer]\nmax_len = ${ARG_MAX_LEN}\n")
  else()
    target_link_libraries(${name} PRIVATE vestrel_fuzz_replay)
    add_test(NAME ${name} COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/seeds/${name}
      "?${CMAKE_SOURCE_DIR}/fuzz/regressions/${name}")
    set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT 120
      ENVIRONMENT "VESTREL_NO_OPEN=1;LC_ALL=C.UTF-8")
  endif()
endfunction()

# vestrel_test_at_other_hours(TEST [ARGS ...])
# Runs the test program TEST (registered in the same folder) again, with ARGS, under a clock
# faked near midnight in a few time zones (libfaketime, Debian package faketime), as
# TEST_at_<case>. The vendor service keeps Moscow time, so near midnight the program's day and
# the service's day differ; these runs catch what only fails at such hours. Builds with a
# sanitizer skip them (the preloaded library and the sanitizer runtime do not mix).
function(vestrel_test_at_other_hours test)
  if(VESTREL_SANITIZE)
    return()
  endif()
  find_program(VESTREL_FAKETIME faketime)
  if(NOT VESTREL_FAKETIME)
    message(WARNING "faketime not found: ${test} is not run at other hours")
    return()
  endif()
  get_test_property(${test} ENVIRONMENT env)
  get_test_property(${test} LABELS labels)
  get_test_property(${test} TIMEOUT timeout)
  # case | zone | local clock at the start (it runs on from there)
  foreach(case
      "utc_2350|UTC|2026-03-05 23:50:00"
      "moscow_0010|Europe/Moscow|2026-03-06 00:10:00"
      "vladivostok_0010|Asia/Vladivostok|2026-03-06 00:10:00"
      "los_angeles_2350|America/Los_Angeles|2026-12-31 23:50:00")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 name)
    list(GET parts 1 zone)
    list(GET parts 2 clock)
    # -m: the multi-threaded library; the wrapper shares the start time with child processes.
    add_test(NAME ${test}_at_${name}
      COMMAND ${VESTREL_FAKETIME} -m "${clock}" $<TARGET_FILE:${test}> ${ARGN})
    set_tests_properties(${test}_at_${name} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
      ENVIRONMENT "${env};TZ=${zone};FAKETIME_DONT_FAKE_MONOTONIC=1")
  endforeach()
endfunction()

# vestrel_gui_test(NAME SOURCES... [LINKS ...] [TIMEOUT s])
# A Qt Test executable (the source provides QTEST_MAIN) for widgets, run on the offscreen
# platform under the ctest label "gui".
function(vestrel_gui_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESTREL_TEST_BIN_DIR}
    AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${VESTREL_TEST_ENVIRONMENT}")
endfunction()

# vestrel_forms_library(NAME [LINKS ...])
# A Qt Widgets library (sections of the main window, dialogs, or what several sections share)
# built from every .cpp of the calling folder. It links Qt Widgets, the widget-role layer and
# LINKS: the logic it shows and the shared forms it builds on, never another section's forms.
function(vestrel_forms_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(GLOB forms_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${forms_sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets vestrel_ui ${ARG_LINKS})
endfunction()

# vestrel_check_program_folder()
# Called once all folders are added: stops the configuration when an executable other than the
# shipped programs would be built into the program folder bin/ (one left without an output
# folder of its own, such as a new test, benchmark or tool).
function(vestrel_check_program_folder)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(stray)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      get_target_property(out ${t} RUNTIME_OUTPUT_DIRECTORY)
      if(type STREQUAL "EXECUTABLE" AND (NOT out OR out STREQUAL VESTREL_BIN_DIR)
         AND NOT t IN_LIST VESTREL_SHIPPED_PROGRAMS)
        list(APPEND stray ${t})
      endif()
    endforeach()
  endwhile()
  if(stray)
    message(FATAL_ERROR "Built into the program folder bin/ but not shipped: ${stray}. "
      "Use vestrel_test, vestrel_gui_test or vestrel_fuzz_target, or put it under bench/.")
  endif()
endfunction()
