# Fails when a file under DIR includes an SDL, GL, AL, epoxy or assimp header.
file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
foreach(f IN LISTS sources)
  file(STRINGS ${f} hits REGEX "#include *[<\"](SDL|GL/|AL/|epoxy/|assimp/)")
  if(hits)
    message(FATAL_ERROR "${f} includes a platform header: ${hits}")
  endif()
endforeach()
