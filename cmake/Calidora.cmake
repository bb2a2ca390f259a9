# Helpers shared by every subsystem folder.
#
# calidora_core_library(NAME SOURCES...) makes a library that may use Qt Core only:
# Qt Gui/Widgets are not on its include path, so a widget header cannot be included.
# calidora_ui_library(NAME SOURCES...) makes a library of windows and widgets.
# calidora_test(NAME SOURCES... LIBS ...) adds a GoogleTest/Qt Test program run by CTest
# headless (offscreen platform).
#
# With CALIDORA_PCH each target precompiles the Qt headers most of its sources include (Qt Core
# only for core libraries).
option(CALIDORA_PCH "Precompile the common Qt headers of each target" OFF)

set(CALIDORA_CORE_PCH <QDate> <QDateTime> <QHash> <QList> <QString> <QStringList> <QVariant>)
set(CALIDORA_UI_PCH ${CALIDORA_CORE_PCH} <QApplication> <QComboBox> <QDialog> <QHBoxLayout>
    <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>)

function(calidora_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core)
  set_target_properties(${name} PROPERTIES CALIDORA_CORE ON)
  if(CALIDORA_PCH)
    target_precompile_headers(${name} PRIVATE ${CALIDORA_CORE_PCH})
  endif()
endfunction()

function(calidora_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui Qt6::Core)
  if(CALIDORA_PCH)
    target_precompile_headers(${name} PRIVATE ${CALIDORA_UI_PCH})
  endif()
endfunction()

function(calidora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gtest)
  if(CALIDORA_PCH)
    target_precompile_headers(${name} PRIVATE ${CALIDORA_UI_PCH} <gtest/gtest.h>)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CALIDORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};CALIDORA_BINARY_DIR=${PROJECT_BINARY_DIR}"
    TIMEOUT 600)
endfunction()
