# quorble_module_lines(NAME <shown name> TABLE <file of the table> LINES <module:folders:uses|...>
#                      COMPANIONS <folders> TEST <test name> LABEL <test label>)
# Checks the module lines of the current source folder now (configuring fails on an include
# that crosses them) and adds a test that checks them again (cmake/CheckModuleLines.cmake).
function(quorble_module_lines)
  cmake_parse_arguments(ML "" "NAME;TABLE;LINES;COMPANIONS;TEST;LABEL" "" ${ARGN})
  set(args -DROOT_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DROOT_NAME=${ML_NAME} -DTABLE=${ML_TABLE}
    "-DMODULE_LINES=${ML_LINES}" "-DCOMPANIONS=${ML_COMPANIONS}")
  set(check ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/CheckModuleLines.cmake)
  execute_process(COMMAND ${check} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ML_NAME}: a module includes a module it does not use (see above)")
  endif()
  if(QUORBLE_BUILD_TESTS)
    add_test(NAME ${ML_TEST} COMMAND ${check})
    set_tests_properties(${ML_TEST} PROPERTIES LABELS ${ML_LABEL})
  endif()
endfunction()
