# Runs a validator on FILE. A missing validator is a failure, not a skip: CI installs it.
# SILENT_WHEN_CLEAN: the tool prints only findings, and warnings leave its exit code 0.
find_program(tool_path ${TOOL})
if(NOT tool_path)
  message(FATAL_ERROR "${TOOL} not found: install the Debian package ${PACKAGE}")
endif()
# The metainfo names its developer as AppStream 1.0 asks (<developer id>); the validator of
# AppStream 0.16 (Debian 12) does not know that tag yet and calls it unknown. There an unknown tag
# is not held against the file (AppStream 1.0 judges every tag); any other finding still fails.
if(TOOL STREQUAL "appstreamcli")
  execute_process(COMMAND ${tool_path} --version OUTPUT_VARIABLE version)
  if(version MATCHES "version: 0\\.")
    list(APPEND ARGS --override=unknown-tag=pedantic)
  endif()
endif()
execute_process(COMMAND ${tool_path} ${ARGS} ${FILE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR (SILENT_WHEN_CLEAN AND NOT output STREQUAL ""))
  message(FATAL_ERROR "${TOOL} rejects ${FILE} (exit ${status}):\n${output}")
endif()
message("${output}")
