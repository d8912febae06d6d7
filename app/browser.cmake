# The art browser window: added to the program's library.
target_sources(quillet_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browser_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_dir_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_dir_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_folder_scan.cpp)
