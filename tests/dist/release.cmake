# The newest release that the AppStream data names is the project's version (major.minor): the
# one place a version is written by hand besides the root CMakeLists.txt.
file(READ ${FILE} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${FILE} names no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${FILE}: newest release ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
