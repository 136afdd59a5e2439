# The maker's web host of the usage report and the help page. HTTPS unless a
# build asks otherwise; the MORAVEL_WEB_HOST environment variable overrides it
# at run time.
set(MORAVEL_WEB_HOST "https://www.moravel.app" CACHE STRING "Scheme and host of Moravel's web endpoints")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/shell/WebHost.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS MORAVEL_WEB_HOST="${MORAVEL_WEB_HOST}")
