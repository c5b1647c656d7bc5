# Packs the build with CPack into PACKAGE_DIR and lets lintian judge the package: any error or
# warning fails. Without lintian (or dpkg-shlibdeps, which the package's dependencies come from)
# the test is skipped, saying why.
foreach(tool lintian dpkg-shlibdeps)
  find_program(${tool}_path ${tool})
  if(NOT ${tool}_path)
    message("SKIPPED: ${tool} is not installed (Debian packages lintian, dpkg-dev)")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE ${PACKAGE_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake
    -B ${PACKAGE_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package ${PACKAGE_DIR}/*.deb)
list(LENGTH package count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack failed (exit ${status}):\n${output}")
endif()

execute_process(COMMAND ${lintian_path} --fail-on error,warning --info ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian rejects ${package} (exit ${status}):\n${output}${errors}")
endif()
message("lintian accepts ${package}\n${output}")
