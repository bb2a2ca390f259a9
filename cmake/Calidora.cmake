# Helpers shared by every subsystem folder.
#
# calidora_core_library(NAME SOURCES...) makes a library that may use Qt Core only:
# Qt Gui/Widgets are not on its include path, so a widget header cannot be included.
# calidora_ui_library(NAME SOURCES...) makes a library of windows and widgets.
# calidora_test(NAME SOURCES... LIBS ...) adds a GoogleTest/Qt Test program run by CTest
# headless (offscreen platform).

function(calidora_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core)
  set_target_properties(${name} PROPERTIES CALIDORA_CORE ON)
endfunction()

function(calidora_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
endfunction()

function(calidora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CALIDORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};CALIDORA_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
endfunction()
