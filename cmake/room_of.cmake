# The room of `path` (relative to the project) among `rooms`: the longest
# room folder that holds it, or "" when none does. Shared by the room table
# (Rooms.cmake) and the check it runs at build time (check_includes.cmake).
function(qv_room_of path rooms out)
  set(found "")
  foreach(room IN LISTS rooms)
    string(FIND "${path}" "${room}/" at)
    string(LENGTH "${room}" length)
    string(LENGTH "${found}" foundLength)
    if(at EQUAL 0 AND length GREATER foundLength)
      set(found ${room})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
