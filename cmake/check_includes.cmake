# Run for one room by the table in Rooms.cmake (cmake -P): fails when a file
# of ROOM includes a project header of a room that is neither ROOM nor in
# ALLOWED, or a header that is not the project's and that the room's KIND
# does not allow (see Rooms.cmake). FILES is a list of the room's files,
# relative to ROOT, one a line; ROOMS every room of the table.
cmake_minimum_required(VERSION 3.25)

# What a portable file may include besides the project's headers: the C++
# standard library (and the C library's headers as C++ has them), and the
# CPU's intrinsics. Everything else (<windows.h>, <shellapi.h>, <unistd.h>,
# <termios.h>, <sys/...>, <openssl/...>, ...) belongs to a platform or a
# library.
set(standard_headers
    algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd
    iostream istream iterator latch limits list locale map mdspan memory memory_resource mutex
    new numbers numeric optional ostream print queue random ranges ratio regex
    scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack
    stacktrace stdexcept stop_token streambuf string string_view syncstream system_error
    thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray
    variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h setjmp.h
    signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h
    wctype.h)

include("${CMAKE_CURRENT_LIST_DIR}/room_of.cmake")

# Whether the room's kind lets `file` include the header `header` that is
# not the project's.
function(may_include_system file header out)
  set(allowed TRUE)
  if(KIND STREQUAL "portable" OR KIND STREQUAL "halves")
    get_filename_component(name "${file}" NAME)
    if(NOT header IN_LIST standard_headers AND NOT header MATCHES "^([a-z0-9]*intrin|arm_neon)\\.h$"
       AND NOT (KIND STREQUAL "halves" AND name MATCHES "_(win|posix|linux)\\.[a-z]+$"))
      set(allowed FALSE)
    endif()
  endif()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

file(STRINGS "${FILES}" files)
set(failures "")
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" include)
    set(header "")
    set(project FALSE)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      get_filename_component(folder "${header}" DIRECTORY)
      # Beside the file, or a path from the top of the project.
      get_filename_component(here "${file}" DIRECTORY)
      if(folder STREQUAL "" OR EXISTS "${ROOT}/${here}/${header}" OR EXISTS "${ROOT}/${header}")
        set(project TRUE)
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
    endif()
    if(project)
      if(folder STREQUAL "" OR EXISTS "${ROOT}/${here}/${header}")
        continue()
      endif()
      qv_room_of("${header}" "${ROOMS}" owner)
      if(owner STREQUAL "")
        string(APPEND failures "\n  ${file}: ${include}: the header lies in no room")
      elseif(NOT owner STREQUAL ROOM AND NOT owner IN_LIST ALLOWED)
        string(REPLACE ";" "/ " names "${ALLOWED}")
        if(names)
          set(names " ${names}/")
        endif()
        string(APPEND failures
               "\n  ${file}: ${include}: ${ROOM}/ may include only ${ROOM}/${names}")
      endif()
    else()
      may_include_system("${file}" "${header}" allowed)
      if(NOT allowed)
        if(KIND STREQUAL "halves")
          set(why "only its *_win, *_posix and *_linux files include the system's headers")
        else()
          set(why "no platform or library header")
        endif()
        string(APPEND failures "\n  ${file}: ${include}: ${ROOM}/ is ${KIND}: ${why}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes across rooms (see the table in cmake/Rooms.cmake):${failures}")
endif()
file(TOUCH "${STAMP}")
