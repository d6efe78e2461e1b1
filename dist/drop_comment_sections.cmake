# Run by CPack on the staged files before it packs them: takes the compiler's
# name and version (the .comment section) out of the programs, as Debian's
# own strip step does; CPack's strip keeps that section.
file(GLOB _programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_ZORVANE_PROGRAMS_DIR}/*")
foreach(_program IN LISTS _programs)
  execute_process(COMMAND "${CPACK_OBJCOPY_EXECUTABLE}" --remove-section=.comment "${_program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
