# The glyph sheet of UiForge's atlas font ("EXEFILE"/"Font"): drawn at build time by
# tools/make-glyph-sheet from the WenQuanYi bitmap face and built into an object library that
# registers it as a program resource. Nothing of it is committed.
enable_language(ASM)
set(FONT_SHEET_DIR ${CMAKE_BINARY_DIR}/generated)
set(FONT_SHEET ${FONT_SHEET_DIR}/font_sheet.z)
file(MAKE_DIRECTORY ${FONT_SHEET_DIR})
add_custom_command(OUTPUT ${FONT_SHEET}
  COMMAND make-glyph-sheet ${FONT_SHEET}
  DEPENDS make-glyph-sheet
  COMMENT "Drawing the glyph sheet")
# Written only when the text changes (file(CONFIGURE) keeps an equal file untouched), so that a
# configure run alone rebuilds and relinks nothing.
string(CONCAT FONT_SHEET_ASM
".section .rodata\n"
".balign 16\n"
".global uiforge_font_sheet_begin\n"
"uiforge_font_sheet_begin:\n"
".incbin \"${FONT_SHEET}\"\n"
".global uiforge_font_sheet_end\n"
"uiforge_font_sheet_end:\n"
".section .note.GNU-stack,\"\",@progbits\n")
file(CONFIGURE OUTPUT ${FONT_SHEET_DIR}/font_sheet.S CONTENT "${FONT_SHEET_ASM}" @ONLY)
string(CONCAT FONT_SHEET_CPP
"#include \"designer/render/program_resources.h\"\n"
"extern \"C\" const char uiforge_font_sheet_begin[];\n"
"extern \"C\" const char uiforge_font_sheet_end[];\n"
"namespace {\n"
"const bool registered = (uiforge::RegisterProgramResource(uiforge::kFontResourceType, uiforge::kFontResourceName,\n"
"    {uiforge_font_sheet_begin, static_cast<std::size_t>(uiforge_font_sheet_end - uiforge_font_sheet_begin)}), true);\n"
"}\n")
file(CONFIGURE OUTPUT ${FONT_SHEET_DIR}/font_sheet_resource.cpp CONTENT "${FONT_SHEET_CPP}" @ONLY)
set_source_files_properties(${FONT_SHEET_DIR}/font_sheet.S PROPERTIES OBJECT_DEPENDS ${FONT_SHEET})
add_library(uiforge_font_sheet OBJECT ${FONT_SHEET_DIR}/font_sheet.S ${FONT_SHEET_DIR}/font_sheet_resource.cpp)
set_target_properties(uiforge_font_sheet PROPERTIES AUTOMOC OFF)
target_include_directories(uiforge_font_sheet PRIVATE ${CMAKE_SOURCE_DIR})
add_custom_target(uiforge_font_sheet_file DEPENDS ${FONT_SHEET})
add_dependencies(uiforge_font_sheet uiforge_font_sheet_file)
