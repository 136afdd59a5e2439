# Moravel's icon in every size the desktop entry's icon theme folder takes:
# painted by the image generator and embedded into moravel_core as
# ":/app-icon/moravel-app-N.png", so the shell installs it without QtGui.
set(MORAVEL_APP_ICON_DIR ${CMAKE_BINARY_DIR}/generated/app-icon)
set(MORAVEL_APP_ICON_SIZES 16 24 32 48 64 128 256)
set(MORAVEL_APP_ICON_NAMES)
set(MORAVEL_APP_ICON_FILES)
foreach(pixels ${MORAVEL_APP_ICON_SIZES})
  list(APPEND MORAVEL_APP_ICON_NAMES moravel-app-${pixels})
  list(APPEND MORAVEL_APP_ICON_FILES ${MORAVEL_APP_ICON_DIR}/moravel-app-${pixels}.png)
endforeach()
add_custom_command(
  OUTPUT ${MORAVEL_APP_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:moravel_imagegen> ${MORAVEL_APP_ICON_DIR} ${MORAVEL_APP_ICON_NAMES}
  DEPENDS moravel_imagegen
  COMMENT "Painting Moravel's icon"
  VERBATIM)
qt_add_resources(moravel_core moravel_app_icon
  PREFIX /app-icon
  BASE ${MORAVEL_APP_ICON_DIR}
  FILES ${MORAVEL_APP_ICON_FILES})
