# Fails when the live game's fixed clock runs through the runner's script
# player: the programs' tick loop and the network game's stepper use the
# game's own tick driver (match/tick_clock.h), and the tick arithmetic lives
# there only.
set(problems "")
foreach(f ${SRC}/programs/program.h ${SRC}/programs/program.cpp ${SRC}/programs/network_game.cpp
          ${SRC}/net/game_stepper.h ${SRC}/net/game_stepper.cpp)
  file(STRINGS ${f} hits REGEX "ScriptPlayer|replay/script_player.h")
  if(hits)
    string(APPEND problems "\n  ${f}: ${hits}")
  endif()
endforeach()
file(GLOB_RECURSE replay_sources ${SRC}/replay/*.h ${SRC}/replay/*.cpp)
foreach(f IN LISTS replay_sources)
  file(STRINGS ${f} hits REGEX "(^|[^A-Za-z])TickEnd\\(|kTicksPerSecond")
  if(hits)
    string(APPEND problems "\n  ${f}: ${hits}")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "the fixed clock outside the game's tick driver:${problems}")
endif()
