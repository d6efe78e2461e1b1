# Writes OUTPUT: a C++ source returning the project version and the git
# revision of SOURCE_DIR (or "unknown" outside a git checkout). Run at every
# build; the file is only rewritten when the text changes, so nothing
# rebuilds needlessly.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
set(text "// Generated at build time; do not edit.\n#include \"core/version.h\"\nnamespace zv {\nstd::string_view ProgramVersion() { return \"${VERSION} (${revision})\"; }\n}  // namespace zv\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
