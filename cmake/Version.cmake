# The one version of the project, PROJECT_VERSION, for every program: a
# generated header (quillet_version.h) that the tools and the program
# include, and the program's version resource (assets/version.rc.in).
#   target_link_libraries(<target> PRIVATE quillet_version)
set(QV_VERSION_HEADER_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${PROJECT_SOURCE_DIR}/cmake/quillet_version.h.in"
               "${QV_VERSION_HEADER_DIR}/quillet_version.h" @ONLY)
add_library(quillet_version INTERFACE)
target_include_directories(quillet_version INTERFACE "${QV_VERSION_HEADER_DIR}")

# qv_version_resource(<exe> "<description>"): on Windows, the version
# resource of an executable (its file name, a description, the version).
function(qv_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(QV_FILE_DESCRIPTION "${description}")
  get_target_property(QV_FILE_NAME ${target} OUTPUT_NAME)
  if(NOT QV_FILE_NAME)
    set(QV_FILE_NAME ${target})
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
  configure_file("${PROJECT_SOURCE_DIR}/assets/version.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
endfunction()
