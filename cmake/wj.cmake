# wj_test(NAME SOURCES... LIBS ...): one QtTest executable registered with CTest,
# run headless with the program folder as its ProgramDir.
function(wj_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                        BUILD_RPATH "${WJ_PROGRAM_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;WJ_PROGRAM_DIR=${WJ_PROGRAM_DIR};${T_ENV}"
    TIMEOUT 600)
endfunction()

# wj_no_widgets(TARGET): a library of business logic (or the framework core) builds without
# the widget module. Its files cannot include a widget header: "<QTreeWidget>" is not on its
# include path, and "<QtWidgets/...>", directly or through another header, meets the guard
# in cmake/nowidgets. A shared library links with every symbol resolved, so a call into a
# window library does not link either. tests/layering checks both.
set(WJ_NO_WIDGETS_DIR ${CMAKE_CURRENT_LIST_DIR}/nowidgets)
function(wj_no_widgets target)
  target_include_directories(${target} BEFORE PRIVATE ${WJ_NO_WIDGETS_DIR})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
  endif()
endfunction()
