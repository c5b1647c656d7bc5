# Packs the build with CPack into PACKAGE_DIR and lets lintian judge the package: any error or
# warning fails, and so does a hardening tag (only information to lintian). lintian cannot see
# fortification where no call has a buffer of a size the compiler knows (the package overrides
# that tag), so with FORTIFIED the build's compile commands are checked for it instead. Without
# lintian (or dpkg-shlibdeps, which the package's dependencies come from) the test is skipped,
# saying why.
foreach(tool lintian dpkg-shlibdeps)
  find_program(${tool}_path ${tool})
  if(NOT ${tool}_path)
    message("SKIPPED: ${tool} is not installed (Debian packages lintian, dpkg-dev)")
    return()
  endif()
endforeach()

file(REMOVE_RECURSE ${PACKAGE_DIR})
# Packed under a group-writable umask, as Debian 13's login sets it: the package's folders must
# still come out 0755.
execute_process(COMMAND sh -c "umask 002 && exec \"$@\"" sh
    ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${PACKAGE_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB package ${PACKAGE_DIR}/*.deb)
list(LENGTH package count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack failed (exit ${status}):\n${output}")
endif()

# lintian leaves temporary files behind (mldbm-elf-*): they go with the package folder.
file(MAKE_DIRECTORY ${PACKAGE_DIR}/tmp)
set(ENV{TMPDIR} ${PACKAGE_DIR}/tmp)
execute_process(COMMAND ${lintian_path} --fail-on error,warning --display-info --info ${package}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian rejects ${package} (exit ${status}):\n${output}${errors}")
endif()
if(output MATCHES "(^|\n)I: [^\n]*hardening-")
  message(FATAL_ERROR "lintian finds ${package} not hardened:\n${output}")
endif()
if(FORTIFIED)
  file(READ ${BUILD_DIR}/compile_commands.json commands)
  string(REGEX MATCHALL "\"command\": \"[^\n]*" commands "${commands}")
  foreach(command IN LISTS commands)
    if(NOT command MATCHES "-D_FORTIFY_SOURCE=2 ")
      message(FATAL_ERROR "compiled without fortification: ${command}")
    endif()
  endforeach()
endif()
message("lintian accepts ${package}\n${output}")
