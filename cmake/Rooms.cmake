# The rooms: one row for each folder of the code, the lowest first, with
# what its files may include besides their own room's headers. A file
# belongs to the room of the longest folder in the table that holds it
# (app/shared/x.cpp to app/shared, app/main.cpp to app). A room may name
# only rooms above it, so no include runs back up and none goes round.
#
# Kinds, for the headers that are not the project's own:
#   portable  the C++ standard library's only (and the CPU's intrinsics):
#             no header of Windows, POSIX or a library
#   halves    portable, but for its platform halves, the files named
#             *_win.*, *_posix.* or *_linux.*, which include the system's
#   system    any
# "all" names every room above.
#
# Every build checks every file of every room, those built only for the
# other platform too, and again whenever one changes (a stamp for each room
# in the build folder); each target waits for the rooms of its sources.
# An include that crosses into a room not named, or a header its kind does
# not allow, fails the build with the file and the include. A source of a
# target that lies in no room fails the configuration.
set(QV_ROOMS
  # room          kind      may include
  "base           portable"
  "filters        portable"
  "styled         portable  filters"
  "history        portable"
  "art            portable  history filters styled"
  "recovery       portable"
  "scroll         portable"
  "irc            portable  base scroll filters"
  "tool           halves    base filters"
  "net            system    base irc scroll"
  "irc_tool       system    base net irc scroll"
  "bigtext        portable  base"
  "bigtext_tool   halves    bigtext"
  "draw           portable  base filters"
  "settings       portable"
  "assets         system"
  "winui          system    base net"
  "artview        system    base winui art history filters assets"
  "chat           system    base winui scroll"
  "app/shared     system    base settings artview winui filters assets"
  "app/browser    system    base app/shared artview winui filters"
  "app/channel    system    base settings winui chat net irc scroll"
  "app/recovery   system    base recovery winui"
  "app/bigtext    system    base bigtext app/shared artview winui"
  "app            system    base app/browser app/channel app/recovery app/bigtext app/shared artview recovery chat winui scroll history filters bigtext assets"
  "standin        system"
  "tests/support  system    winui artview app"
  "tests          system    all"
  "bench          system    all"
)

set(QV_ROOM_CHECKER "${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake")
set(QV_ROOM_TABLE "${CMAKE_CURRENT_LIST_FILE}")

# The table read into QV_ROOM_NAMES, QV_ROOM_KIND_<room> and
# QV_ROOM_ALLOWED_<room>, checked as it is read.
function(qv_read_rooms)
  set(names "")
  foreach(row IN LISTS QV_ROOMS)
    string(STRIP "${row}" row)
    string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
    list(POP_FRONT fields room kind)
    if(room IN_LIST names)
      message(FATAL_ERROR "Rooms: ${room}/ has two rows")
    endif()
    if(NOT kind MATCHES "^(portable|halves|system)$")
      message(FATAL_ERROR "Rooms: ${room}/ is of no kind known (${kind})")
    endif()
    set(allowed "")
    foreach(other IN LISTS fields)
      if(other STREQUAL "all")
        list(APPEND allowed ${names})
      elseif(other IN_LIST names)
        list(APPEND allowed ${other})
      else()
        message(FATAL_ERROR "Rooms: ${room}/ may include ${other}/, which has no row above it")
      endif()
    endforeach()
    list(APPEND names ${room})
    set(QV_ROOM_KIND_${room} ${kind} PARENT_SCOPE)
    set(QV_ROOM_ALLOWED_${room} ${allowed} PARENT_SCOPE)
  endforeach()
  set(QV_ROOM_NAMES ${names} PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/room_of.cmake")

# One check for each room: its files (found anew whenever one is added),
# written to a list, read by check_includes.cmake at build time.
function(qv_add_room_checks)
  foreach(room IN LISTS QV_ROOM_NAMES)
    string(MAKE_C_IDENTIFIER "${room}" id)
    set(QV_ROOM_TARGET_${room} rooms_${id} PARENT_SCOPE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
         "${PROJECT_SOURCE_DIR}/${room}/*.h" "${PROJECT_SOURCE_DIR}/${room}/*.hpp"
         "${PROJECT_SOURCE_DIR}/${room}/*.c" "${PROJECT_SOURCE_DIR}/${room}/*.cc"
         "${PROJECT_SOURCE_DIR}/${room}/*.cpp" "${PROJECT_SOURCE_DIR}/${room}/*.rc")
    set(files "")
    foreach(file IN LISTS found)
      qv_room_of("${file}" "${QV_ROOM_NAMES}" owner)
      if(owner STREQUAL room)
        list(APPEND files "${file}")
      endif()
    endforeach()
    set(list "${CMAKE_BINARY_DIR}/rooms/${id}.files")
    set(stamp "${CMAKE_BINARY_DIR}/rooms/${id}.checked")
    string(REPLACE ";" "\n" content "${files}")
    file(CONFIGURE OUTPUT "${list}" CONTENT "${content}\n" @ONLY)
    list(TRANSFORM files PREPEND "${PROJECT_SOURCE_DIR}/")
    add_custom_command(OUTPUT "${stamp}"
      COMMAND ${CMAKE_COMMAND} "-DROOM=${room}" "-DKIND=${QV_ROOM_KIND_${room}}"
              "-DALLOWED=${QV_ROOM_ALLOWED_${room}}" "-DROOMS=${QV_ROOM_NAMES}"
              "-DROOT=${PROJECT_SOURCE_DIR}" "-DFILES=${list}" "-DSTAMP=${stamp}"
              -P "${QV_ROOM_CHECKER}"
      DEPENDS ${files} "${list}" "${QV_ROOM_CHECKER}" "${QV_ROOM_TABLE}"
              "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/room_of.cmake"
      COMMENT "Checking the includes of ${room}/"
      VERBATIM)
    add_custom_target(rooms_${id} ALL DEPENDS "${stamp}")
  endforeach()
endfunction()

function(qv_targets_in dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    qv_targets_in("${subdir}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Run once every folder has made its targets: every source of every target
# (the project's own; GoogleTest's are not) lies in a room, and the target
# waits for the check of each of its rooms.
function(qv_check_room_targets)
  qv_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    if(NOT sources)
      continue()
    endif()
    set(rooms "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
      file(RELATIVE_PATH generated "${PROJECT_BINARY_DIR}" "${path}")
      if(NOT generated MATCHES "^\\.\\./")
        continue()  # made by the build (the fonts built in, for one)
      endif()
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      if(relative MATCHES "^\\.\\./")
        continue()
      endif()
      qv_room_of("${relative}" "${QV_ROOM_NAMES}" room)
      if(room STREQUAL "")
        message(FATAL_ERROR "Rooms: ${relative}, a source of ${target}, lies in no room of the table in cmake/Rooms.cmake")
      endif()
      list(APPEND rooms ${room})
    endforeach()
    list(REMOVE_DUPLICATES rooms)
    if(rooms AND NOT type STREQUAL "INTERFACE_LIBRARY")
      foreach(room IN LISTS rooms)
        add_dependencies(${target} ${QV_ROOM_TARGET_${room}})
      endforeach()
    endif()
  endforeach()
endfunction()

qv_read_rooms()
qv_add_room_checks()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL qv_check_room_targets)
