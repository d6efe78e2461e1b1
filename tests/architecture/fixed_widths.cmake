# Fails when a file under one of DIRS names `long` (and so `long long` and
# `long double`) or `__int128` outside comments and strings: their widths
# differ from machine to machine, so the state a game saves, sends or hashes
# holds fixed-width integers, floats and doubles only.
set(problems "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE sources ${dir}/*.h ${dir}/*.cpp)
  foreach(f IN LISTS sources)
    file(STRINGS ${f} lines)
    set(line_no 0)
    foreach(line IN LISTS lines)
      math(EXPR line_no "${line_no} + 1")
      string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" code "${line}")
      string(REGEX REPLACE "//.*" "" code "${code}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(long|__int128)([^A-Za-z0-9_]|$)")
        string(APPEND problems "\n  ${f}:${line_no}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "a type whose width depends on the machine:${problems}")
endif()
