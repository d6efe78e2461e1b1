cmake_minimum_required(VERSION 3.25)
# Fails when one of the LIBRARIES defines program-wide or static mutable
# state: game state belongs to the game object that owns it. A symbol of our
# own in a writable data section (.data, .bss and their thread-local kin) is
# such state; constant tables land in read-only sections instead. Libraries
# compiled into ours from their headers (the standard library, the command
# line parser, the settings reader, and the image reader and writer in
# stb_implementation.cpp) keep state of their own, which is not ours to
# change.
set(problems "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${OBJDUMP} -t -C ${library} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  set(member "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.*):[ \t]+file format")
      set(member "${CMAKE_MATCH_1}")
    endif()
    # The image reader and writer are compiled in a file of their own.
    if(member MATCHES "stb_implementation" OR NOT line MATCHES " O \\.(data|bss|tdata|tbss)(\\.[^\t ]*)?[\t ]")
      continue()
    endif()
    if(line MATCHES "\\.data\\.rel\\.ro" OR line MATCHES "(typeinfo|vtable|guard variable|DW\\.ref|__ioinit)")
      continue()
    endif()
    # Header-only libraries keep state of their own; ours is in namespace zv
    # or has no namespace at all.
    string(REGEX REPLACE ".*\t[0-9a-f]+ +" "" symbol "${line}")
    if(symbol MATCHES "^(std|__gnu_cxx|CLI|toml)::")
      continue()
    endif()
    get_filename_component(name ${library} NAME)
    string(APPEND problems "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "mutable state outside the game object:${problems}")
endif()
