# Fuzz targets for the readers of outside data (fuzz/), built only with
# -DMORAVEL_FUZZ=ON and clang: libFuzzer with the address and undefined-
# behaviour sanitizers over an instrumented moravel_core. scripts/fuzz.sh
# configures such a build in build-fuzz/ and runs the targets.
option(MORAVEL_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang)" OFF)
if(MORAVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MORAVEL_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  set(MORAVEL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(moravel_core PUBLIC ${MORAVEL_SANITIZERS} -fsanitize=fuzzer-no-link)
  target_link_options(moravel_core PUBLIC ${MORAVEL_SANITIZERS})
  add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
endif()
