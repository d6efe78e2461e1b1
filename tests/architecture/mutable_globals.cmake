cmake_minimum_required(VERSION 3.25)
# Fails when one of the LIBRARIES defines program-wide or static mutable
# state: game state belongs to the game object that owns it. A symbol of our
# own in a writable data section (.data, .bss and their thread-local kin) is
# such state; constant tables land in read-only sections instead. The image
# reader and writer compiled into the platform library keep settings of their
# own, which are not ours to change.
set(problems "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${OBJDUMP} -t -C ${library} OUTPUT_VARIABLE table RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${table}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES " O \\.(data|bss|tdata|tbss)(\\.[^\t ]*)?[\t ]")
      continue()
    endif()
    if(line MATCHES "\\.data\\.rel\\.ro" OR line MATCHES "(typeinfo|vtable|guard variable|DW\\.ref|stbi|stbiw|__ioinit)")
      continue()
    endif()
    get_filename_component(name ${library} NAME)
    string(APPEND problems "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "mutable state outside the game object:${problems}")
endif()
