# One helper per kind of target, so every target of a kind is built the same way.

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
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE vestrel_testsupport ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "VESTREL_BIN=${VESTREL_BIN_DIR};VESTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;VESTREL_NO_OPEN=1;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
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
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LINKS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "VESTREL_BIN=${VESTREL_BIN_DIR};VESTREL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;VESTREL_NO_OPEN=1;QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# vestrel_forms_library(SUBSYSTEM)
# The Qt Widgets side of a subsystem (its sections of the main window and its dialogs), built
# from every .cpp of the calling folder as vestrel_<SUBSYSTEM>_forms. It links the subsystem's
# logic library and the widget-role layer when those exist.
function(vestrel_forms_library subsystem)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  set(name vestrel_${subsystem}_forms)
  file(GLOB forms_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${forms_sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets vestrel_model)
  foreach(lib vestrel_ui vestrel_${subsystem})
    if(TARGET ${lib})
      target_link_libraries(${name} PUBLIC ${lib})
    endif()
  endforeach()
endfunction()
