# The program's windows and commands as a library (so the tests can drive
# them in-process), and the program itself.
add_library(quillet_app STATIC
  art_codec.cpp
  child_controls.cpp
  editor_menus.cpp
  editor_window.cpp
  file_commands.cpp
  file_io.cpp
  palettes.cpp
  splash_window.cpp
  status_counts.cpp
  text_box.cpp
  window_helpers.cpp
)
target_include_directories(quillet_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(quillet_app PUBLIC
  quillet_filters quillet_chat quillet_pause comctl32 comdlg32 gdi32 user32)
qv_warnings(quillet_app)

# The art browser window's sources join the library.
include(${CMAKE_CURRENT_SOURCE_DIR}/browser.cmake OPTIONAL)

# Resources are linked only when the .rc file is a source of the executable.
add_executable(quillet WIN32 main.cpp ${PROJECT_SOURCE_DIR}/assets/pictures.rc)
target_link_libraries(quillet PRIVATE quillet_app)
qv_warnings(quillet)
qv_static_runtime(quillet)
