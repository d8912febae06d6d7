# qv_room(target MAY_INCLUDE folders... [PORTABLE]): the folders whose
# headers the target's own sources may include, besides its own folder.
# Every build checks the sources again (a stamp beside the target's objects),
# so an include that crosses into a room not listed fails the build with the
# file and the line. PORTABLE rooms include no platform header either.
function(qv_room target)
  cmake_parse_arguments(R "PORTABLE" "" "MAY_INCLUDE" ${ARGN})
  file(RELATIVE_PATH room "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  get_target_property(sources ${target} SOURCES)
  set(paths "")
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND paths "${path}")
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.rooms")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOM=${room}" "-DALLOWED=${R_MAY_INCLUDE}"
            "-DPORTABLE=${R_PORTABLE}" "-DSOURCES=${paths}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake"
    DEPENDS ${paths} "${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake"
    COMMENT "Checking the includes of ${room}"
    VERBATIM)
  add_custom_target(${target}_rooms DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_rooms)
endfunction()
