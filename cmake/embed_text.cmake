# Writes a C++ source that returns the text of INPUT from FUNCTION (in
# namespace zv), so data files travel inside the programs.
file(READ ${INPUT} content)
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <string_view>\nnamespace zv {\nstd::string_view ${FUNCTION}() {\n  static constexpr char text[] = R\"zvembed(${content})zvembed\";\n  return {text, sizeof(text) - 1};\n}\n}  // namespace zv\n")
