# Moravel's own memory helpers, built beside the moravel executable where
# AppPaths::helperExecutablePath finds them: "Purgewell" (full free),
# "purgelite" (light free) and "Dovrelt" (the login item that runs purgelite).
# Plain C++: a helper's process name is its file name.
set(MORAVEL_MEMORY_HELPERS ${CMAKE_SOURCE_DIR}/tools/memory-helpers)
add_executable(Purgewell ${MORAVEL_MEMORY_HELPERS}/Purgewell.cpp ${MORAVEL_MEMORY_HELPERS}/PurgeStep.cpp)
add_executable(purgelite ${MORAVEL_MEMORY_HELPERS}/purgelite.cpp ${MORAVEL_MEMORY_HELPERS}/PurgeStep.cpp)
add_executable(Dovrelt ${MORAVEL_MEMORY_HELPERS}/Dovrelt.cpp)
set_target_properties(Purgewell purgelite Dovrelt PROPERTIES
  AUTOMOC OFF)
add_dependencies(moravel Purgewell purgelite Dovrelt)

# The core tests run the real helpers; the test targets are made later.
function(moravel_memory_helper_test_deps)
  if(TARGET moravel_core_tests)
    add_dependencies(moravel_core_tests Purgewell purgelite Dovrelt)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL moravel_memory_helper_test_deps)
