# Interface images: a small generator paints every named image from one table
# (tools/imagegen/ImageTable.cpp), and rcc embeds the result into moravel_ui.
file(GLOB MORAVEL_IMAGEGEN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/imagegen/*.cpp ${CMAKE_SOURCE_DIR}/tools/imagegen/*.h)
add_executable(moravel_imagegen ${MORAVEL_IMAGEGEN_SOURCES})
target_link_libraries(moravel_imagegen PRIVATE Qt6::Gui)

set(MORAVEL_IMAGE_DIR ${CMAKE_BINARY_DIR}/generated/images)
set(MORAVEL_IMAGE_QRC ${MORAVEL_IMAGE_DIR}/images.qrc)
set(MORAVEL_IMAGE_RCC ${CMAKE_BINARY_DIR}/generated/moravel_images_rcc.cpp)

add_custom_command(
  OUTPUT ${MORAVEL_IMAGE_QRC}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:moravel_imagegen> ${MORAVEL_IMAGE_DIR}
  DEPENDS moravel_imagegen
  COMMENT "Painting interface images"
  VERBATIM)

add_custom_command(
  OUTPUT ${MORAVEL_IMAGE_RCC}
  COMMAND $<TARGET_FILE:Qt6::rcc> --name moravel_images --output ${MORAVEL_IMAGE_RCC} ${MORAVEL_IMAGE_QRC}
  DEPENDS ${MORAVEL_IMAGE_QRC} Qt6::rcc
  COMMENT "Embedding interface images"
  VERBATIM)

target_sources(moravel_ui PRIVATE ${MORAVEL_IMAGE_RCC})
set_source_files_properties(${MORAVEL_IMAGE_RCC} PROPERTIES SKIP_AUTOMOC ON GENERATED ON)
