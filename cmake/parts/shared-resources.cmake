# Enciphered resources ("CV.data", "CV3.data", "adware.plist"), built from the
# plain lists in resources/cipher with the key pairs of keys.conf, and embedded
# with the key configuration into moravel_core's resources.

add_executable(moravel-resource-cipher
  ${CMAKE_SOURCE_DIR}/tools/resource-cipher/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/resource-cipher/NoStop.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/KeyedArchive.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/PlistCodec.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/PlistCodecGuard.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/PlistXmlReader.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/OutsideFile.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/SystemReason.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/FileName.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/ConsoleLog.cpp
  ${CMAKE_SOURCE_DIR}/src/public/CipherKeys.cpp
  ${CMAKE_SOURCE_DIR}/src/public/DataAES.cpp)
target_include_directories(moravel-resource-cipher PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(moravel-resource-cipher PRIVATE Qt6::Core PkgConfig::PLIST OpenSSL::Crypto)

set(MORAVEL_CIPHER_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/cipher)
set(MORAVEL_CIPHER_OUTPUT_DIR ${CMAKE_BINARY_DIR}/cipher)
set(MORAVEL_CIPHER_KEYS ${MORAVEL_CIPHER_SOURCE_DIR}/keys.conf)
file(MAKE_DIRECTORY ${MORAVEL_CIPHER_OUTPUT_DIR})

# output name, key pair, source list
set(MORAVEL_CIPHER_RESOURCES
  "CV.data|1|virus-signatures.plist"
  "CV3.data|1|malicious-cookies.plist"
  "adware.plist|2|adware-definitions.plist")

set(MORAVEL_CIPHER_OUTPUTS)
foreach(entry ${MORAVEL_CIPHER_RESOURCES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 output)
  list(GET fields 1 pair)
  list(GET fields 2 source)
  add_custom_command(
    OUTPUT ${MORAVEL_CIPHER_OUTPUT_DIR}/${output}
    COMMAND moravel-resource-cipher ${MORAVEL_CIPHER_KEYS} ${pair}
            ${MORAVEL_CIPHER_SOURCE_DIR}/${source} ${MORAVEL_CIPHER_OUTPUT_DIR}/${output}
    DEPENDS moravel-resource-cipher ${MORAVEL_CIPHER_KEYS} ${MORAVEL_CIPHER_SOURCE_DIR}/${source}
    COMMENT "Enciphering ${output}"
    VERBATIM)
  list(APPEND MORAVEL_CIPHER_OUTPUTS ${MORAVEL_CIPHER_OUTPUT_DIR}/${output})
endforeach()

# ":/CV.data", ":/CV3.data", ":/adware.plist", beside the other bundle resources.
qt_add_resources(moravel_core "moravel_cipher_resources"
  PREFIX "/"
  BASE ${MORAVEL_CIPHER_OUTPUT_DIR}
  FILES ${MORAVEL_CIPHER_OUTPUTS})
# ":/cipher/keys.conf"
qt_add_resources(moravel_core "moravel_cipher_keys"
  PREFIX "/cipher"
  BASE ${MORAVEL_CIPHER_SOURCE_DIR}
  FILES ${MORAVEL_CIPHER_KEYS})
