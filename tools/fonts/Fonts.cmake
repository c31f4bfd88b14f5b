# The game's fonts cut down to the glyphs its texts need, in <build>/fonts
# (what the web build packages). Part of every build, so a text that needs a
# glyph no font has stops the build, naming the text's file and line.
# Needs Debian's python3 with python3-fonttools (packages.txt).
find_program(VULMEK_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VULMEK_PYTHON3)
  find_program(VULMEK_PYTHON3 python3 REQUIRED)
endif()
set(VULMEK_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
set(VULMEK_FONT_FILES
  ${VULMEK_FONTS_DIR}/LeagueSpartan-Medium.otf ${VULMEK_FONTS_DIR}/LeagueSpartan-Bold.otf
  ${VULMEK_FONTS_DIR}/DejaVuSans.ttf ${VULMEK_FONTS_DIR}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE _vulmek_text_sources CONFIGURE_DEPENDS
  ${VULMEK_SOURCE_DIR}/screens/*.json ${VULMEK_SOURCE_DIR}/leveldata/*.json
  ${VULMEK_SOURCE_DIR}/board/*.cpp ${VULMEK_SOURCE_DIR}/board/*.h
  ${VULMEK_SOURCE_DIR}/play/*.cpp ${VULMEK_SOURCE_DIR}/play/*.h
  ${VULMEK_SOURCE_DIR}/shell/*.cpp ${VULMEK_SOURCE_DIR}/shell/*.h
  ${VULMEK_SOURCE_DIR}/assets/fonts/*)
add_custom_command(
  OUTPUT ${VULMEK_FONT_FILES}
  COMMAND ${VULMEK_PYTHON3} ${VULMEK_SOURCE_DIR}/tools/fonts/subset_fonts.py ${VULMEK_SOURCE_DIR} ${VULMEK_FONTS_DIR}
  DEPENDS ${VULMEK_SOURCE_DIR}/tools/fonts/subset_fonts.py ${VULMEK_SOURCE_DIR}/tests/render/texts.txt
          ${_vulmek_text_sources}
  COMMENT "fonts: every text's glyphs checked, the fonts cut down to them in ${VULMEK_FONTS_DIR}"
  VERBATIM)
add_custom_target(vulmek_fonts ALL DEPENDS ${VULMEK_FONT_FILES})
