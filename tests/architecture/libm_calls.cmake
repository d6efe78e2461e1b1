# Fails when a file under one of DIRS calls a C library maths function other
# than those whose results are exact on every machine (square root, floor,
# absolute value, and the tests for infinity and not-a-number). Sines,
# logarithms, powers and the like differ in the last bit between C libraries,
# and a game played on two machines must not.
set(allowed sqrt floor abs isfinite isnan isinf signbit)
set(maths sin cos tan asin acos atan atan2 sinh cosh tanh asinh acosh atanh exp exp2 expm1 log log2 log10 log1p
    logb ilogb pow cbrt hypot sqrt fmod remainder remquo ceil floor round lround llround trunc rint lrint llrint
    nearbyint fma fmax fmin fdim ldexp frexp modf scalbn scalbln erf erfc tgamma lgamma abs fabs copysign nextafter
    nexttoward isfinite isnan isinf signbit)
list(JOIN maths "|" names)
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
      # std::name( or a bare name( (with the C library's f and l forms),
      # not a member or another namespace's function of that name.
      string(REGEX MATCHALL "(std::|[^A-Za-z0-9_:.>]|^)(${names})[fl]?[ ]*\\(" calls "${code}")
      foreach(call IN LISTS calls)
        string(REGEX REPLACE "^(std::|[^A-Za-z0-9_:.>])" "" name "${call}")
        string(REGEX REPLACE "[ ]*\\($" "" name "${name}")
        list(FIND allowed "${name}" at)
        if(at EQUAL -1)
          string(APPEND problems "\n  ${f}:${line_no}: ${name}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "a maths function that is not exact everywhere:${problems}")
endif()
