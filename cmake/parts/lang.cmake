# Interface string tables: every resources/lang/<code>/<area>.strings is
# compiled into the core library as :/lang/<code>/<area>.strings, where
# LanguageBundle merges the tables of each language.
file(GLOB MORAVEL_LANG_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/lang/*/*.strings)
qt_add_resources(moravel_core moravel_lang
  PREFIX /lang
  BASE ${CMAKE_SOURCE_DIR}/resources/lang
  FILES ${MORAVEL_LANG_TABLES})
