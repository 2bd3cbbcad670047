# Mirrors SRC into DEST, leaving out the build files of the resources folder
# and the generators kept beside the data they write (tools/ folders).
file(MAKE_DIRECTORY "${DEST}")
file(GLOB entries LIST_DIRECTORIES true "${SRC}/*")
foreach(e IN LISTS entries)
  get_filename_component(name "${e}" NAME)
  if(NOT name STREQUAL "CMakeLists.txt")
    file(COPY "${e}" DESTINATION "${DEST}" PATTERN "tools" EXCLUDE)
  endif()
endforeach()
