# Bundled property lists: every resources/plists/*.plist is compiled into the
# core library as :/plists/<name>.plist.
file(GLOB MORAVEL_PLISTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/plists/*.plist)
qt_add_resources(moravel_core moravel_plists
  PREFIX /plists
  BASE ${CMAKE_SOURCE_DIR}/resources/plists
  FILES ${MORAVEL_PLISTS})
