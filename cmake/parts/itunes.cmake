# The generic application-archive icon: painted by the image generator like
# every image, and embedded into moravel_core as ":/itunes/iosapp_icon_new.png"
# so the iTunes junk engine can copy it into its icon cache without QtGui.
set(MORAVEL_ITUNES_IMAGE_DIR ${CMAKE_BINARY_DIR}/generated/itunes)
set(MORAVEL_ITUNES_GENERIC_ICON ${MORAVEL_ITUNES_IMAGE_DIR}/iosapp_icon_new.png)
add_custom_command(
  OUTPUT ${MORAVEL_ITUNES_GENERIC_ICON}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:moravel_imagegen> ${MORAVEL_ITUNES_IMAGE_DIR} iosapp_icon_new
  DEPENDS moravel_imagegen
  COMMENT "Painting the generic application icon"
  VERBATIM)
qt_add_resources(moravel_core moravel_itunes_images
  PREFIX /itunes
  BASE ${MORAVEL_ITUNES_IMAGE_DIR}
  FILES ${MORAVEL_ITUNES_GENERIC_ICON})
