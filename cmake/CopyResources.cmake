# Mirrors SRC into DEST, leaving out the build files of the resources folder
# and the generators kept beside the data they write (tools/ folders). Files
# that no longer stand in SRC are removed, so a renamed or dropped data file
# does not linger beside the libraries.
file(MAKE_DIRECTORY "${DEST}")
file(GLOB entries LIST_DIRECTORIES true "${SRC}/*")
foreach(e IN LISTS entries)
  get_filename_component(name "${e}" NAME)
  if(NOT name STREQUAL "CMakeLists.txt")
    file(COPY "${e}" DESTINATION "${DEST}" PATTERN "tools" EXCLUDE)
  endif()
endforeach()
file(GLOB_RECURSE copied RELATIVE "${DEST}" "${DEST}/*")
foreach(f IN LISTS copied)
  if(NOT EXISTS "${SRC}/${f}")
    file(REMOVE "${DEST}/${f}")
  endif()
endforeach()
