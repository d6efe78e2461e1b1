# Runs the asset generator twice into fresh folders and fails unless both
# runs wrote the same files with the same bytes.
#   cmake -DGENERATOR=<zorvane_assetgen> -DWORK_DIR=<scratch folder> -P check_reproducible.cmake
file(REMOVE_RECURSE ${WORK_DIR})
foreach(run first second)
  execute_process(COMMAND ${GENERATOR} ${WORK_DIR}/${run}/models ${WORK_DIR}/${run}/embedded ${WORK_DIR}/${run}/icons
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator run '${run}' failed: ${rc}")
  endif()
  file(GLOB_RECURSE files_${run} RELATIVE ${WORK_DIR}/${run} ${WORK_DIR}/${run}/*)
  list(SORT files_${run})
endforeach()

if(NOT files_first)
  message(FATAL_ERROR "the generator wrote no files")
endif()
if(NOT files_first STREQUAL files_second)
  message(FATAL_ERROR "the runs wrote different files:\n${files_first}\n${files_second}")
endif()
foreach(f IN LISTS files_first)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${f} ${WORK_DIR}/second/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
