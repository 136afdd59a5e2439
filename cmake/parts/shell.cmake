# The maker's web origin (scheme and host) of the usage report and the help
# page. A release build names the real one (-DMORAVEL_WEB_ORIGIN=https://...);
# the default lies in the reserved .example domain, so a build that names none
# sends nothing to anyone. The MORAVEL_WEB_HOST environment variable overrides
# it at run time.
set(MORAVEL_WEB_ORIGIN "https://www.moravel.example" CACHE STRING "Scheme and host of Moravel's web endpoints")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/public/WebHost.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS MORAVEL_WEB_ORIGIN="${MORAVEL_WEB_ORIGIN}")
