# The login items "Kestrune" (the Trash watcher's) and "Quillet" (start at
# login), built beside the moravel executable where LoginItemSwitch finds
# them. Each starts Moravel in the status bar unless it already runs.
set(MORAVEL_LOGIN_ITEMS ${CMAKE_SOURCE_DIR}/tools/login-items)
foreach(item Kestrune Quillet)
  add_executable(${item} ${MORAVEL_LOGIN_ITEMS}/${item}.cpp)
  target_link_libraries(${item} PRIVATE moravel_core)
endforeach()
add_dependencies(moravel Kestrune Quillet)

# The tests look for them beside the executable; the test targets are made later.
function(moravel_login_item_test_deps)
  foreach(tests moravel_core_tests moravel_ui_tests)
    if(TARGET ${tests})
      add_dependencies(${tests} Kestrune Quillet)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL moravel_login_item_test_deps)
