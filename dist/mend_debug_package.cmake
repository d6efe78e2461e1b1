# Run by CPack on the packages it made. CPack writes the -dbgsym package's
# md5sums with the staging folder's absolute paths instead of paths inside
# the package, so dpkg would record checksums for files that never exist.
# This packs it again from its own contents with the checksums of the files
# it holds, the debug files not executable, and its documentation folder a
# link to the game's, as Debian's debug packages have it.
foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(_tree "${_package}.tree")
  file(REMOVE_RECURSE "${_tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${_package}" "${_tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE _debug_files RELATIVE "${_tree}" "${_tree}/usr/*")
  list(SORT _debug_files)
  set(_sums "")
  foreach(_file IN LISTS _debug_files)
    file(MD5 "${_tree}/${_file}" _sum)
    string(APPEND _sums "${_sum}  ${_file}\n")
    file(CHMOD "${_tree}/${_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
  file(WRITE "${_tree}/DEBIAN/md5sums" "${_sums}")
  file(MAKE_DIRECTORY "${_tree}/usr/share/doc")
  file(CREATE_LINK "${CPACK_PACKAGE_NAME}" "${_tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${_tree}" "${_package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${_tree}")
endforeach()
