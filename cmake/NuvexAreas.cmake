# One static library per area (position independent), whose objects make up its
# deliverable. A change rebuilds only its area, and a test links only the areas
# it tests.
#
#   nuvex_area(<target> ENGINE|SDK|APP [DEPS <targets and dep::libs>...])
# compiles the *.cpp files of the calling folder (not its subfolders).
set(NUVEX_WARNINGS -Wall -Wextra)

function(nuvex_area target owner)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(NOT sources)
    # A header-only area (or one just begun) still carries its dependencies.
    add_library(${target} INTERFACE)
    string(TOLOWER "${owner}" owner_lc)
    target_link_libraries(${target} INTERFACE nuvex_${owner_lc}_includes ${A_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${NUVEX_WARNINGS}>)
  string(TOLOWER "${owner}" owner_pch)
  if(owner STREQUAL "ENGINE")
    target_link_libraries(${target} PUBLIC nuvex_engine_includes)
  elseif(owner STREQUAL "SDK")
    target_link_libraries(${target} PUBLIC nuvex_sdk_includes)
  elseif(owner STREQUAL "APP")
    target_link_libraries(${target} PUBLIC nuvex_app_includes)
  else()
    message(FATAL_ERROR "nuvex_area: owner must be ENGINE, SDK or APP, not ${owner}")
  endif()
  if(A_DEPS)
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  endif()
  if((owner STREQUAL "ENGINE" OR owner STREQUAL "SDK") AND TARGET nuvex_${owner_pch}_pch)
    # The standard headers that nearly every source of the library includes
    # are parsed once for all its areas (see nuvex_library_pch below).
    target_compile_definitions(${target} PRIVATE _REENTRANT)
    target_precompile_headers(${target} REUSE_FROM nuvex_${owner_pch}_pch)
  endif()
  if(owner STREQUAL "APP" AND "${A_DEPS}" MATCHES "Qt6::")
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    if(TARGET nuvex_app_pch)
      # Some libraries' flags define _REENTRANT (a no-op with glibc); defined
      # in every area, it keeps the shared header valid in all of them.
      target_compile_definitions(${target} PRIVATE _REENTRANT)
      target_precompile_headers(${target} REUSE_FROM nuvex_app_pch)
    endif()
    # moc reruns only when a file it has already parsed changes: a header added
    # to an existing build (a glob brings it in) would leave its class without
    # its moc code. When the folder's list of files differs from the last
    # configure, moc's stamp goes, so the next build runs moc again.
    file(GLOB moc_inputs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    list(JOIN moc_inputs "\n" moc_list)
    set(moc_list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt")
    set(moc_before "")
    if(EXISTS "${moc_list_file}")
      file(READ "${moc_list_file}" moc_before)
    endif()
    if(NOT moc_before STREQUAL moc_list)
      file(WRITE "${moc_list_file}" "${moc_list}")
      file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY NUVEX_${owner}_AREAS ${target})
endfunction()

# The engine's and the SDK's areas parse the same standard headers in nearly
# every source; each library builds them once into a precompiled header that
# all its areas share (they are compiled alike, so one header serves them).
# Only standard and outside headers go in, never the library's own: a change
# to the library's code never rebuilds the header.
#   nuvex_library_pch(ENGINE|SDK <header> [DEPS <targets>...])
option(NUVEX_LIBRARY_PCH "Share precompiled standard headers among the engine's and the SDK's areas" ON)
function(nuvex_library_pch owner header)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  if(NOT NUVEX_LIBRARY_PCH)
    return()
  endif()
  string(TOLOWER "${owner}" owner_lc)
  set(donor "${CMAKE_BINARY_DIR}/generated/nuvex_${owner_lc}_pch.cpp")
  file(WRITE "${donor}.in" "// Builds the shared precompiled header; it holds no code of its own.\n")
  configure_file("${donor}.in" "${donor}" COPYONLY)
  add_library(nuvex_${owner_lc}_pch STATIC "${donor}")
  target_compile_options(nuvex_${owner_lc}_pch PRIVATE ${NUVEX_WARNINGS})
  target_compile_definitions(nuvex_${owner_lc}_pch PRIVATE _REENTRANT)
  if(P_DEPS)
    target_link_libraries(nuvex_${owner_lc}_pch PRIVATE ${P_DEPS})
  endif()
  target_precompile_headers(nuvex_${owner_lc}_pch PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
endfunction()

# Adds every folder below <root> that holds a CMakeLists.txt (an area or a test
# folder). Area files never add subfolders themselves.
function(nuvex_add_tree root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir "${l}" DIRECTORY)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/${rel}")
  endforeach()
endfunction()

# A shared library made of the areas registered for <owner>, or of the AREAS
# given, which then hold every area that they need.
#   nuvex_deliverable(<target> ENGINE|SDK [AREAS <areas>...])
function(nuvex_deliverable target owner)
  cmake_parse_arguments(D "" "" "AREAS" ${ARGN})
  if(D_AREAS)
    set(areas ${D_AREAS})
  else()
    get_property(areas GLOBAL PROPERTY NUVEX_${owner}_AREAS)
  endif()
  set(stub "${CMAKE_BINARY_DIR}/generated/${target}.cpp")
  file(WRITE "${stub}.in" "// ${target} is made of the archives of its areas.\n")
  configure_file("${stub}.in" "${stub}" COPYONLY)
  add_library(${target} SHARED "${stub}")
  string(TOLOWER "${owner}" owner_lc)
  # The areas' objects go into the library directly; their outside libraries
  # travel with it. (Linking the area archives whole would clash with the same
  # archives arriving again as dependencies of one another.)
  foreach(a IN LISTS areas)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${a}>)
    get_target_property(deps ${a} INTERFACE_LINK_LIBRARIES)
    foreach(d IN LISTS deps)
      if(NOT d IN_LIST areas AND NOT d MATCHES "^nuvex_")
        target_link_libraries(${target} PUBLIC ${d})
      endif()
    endforeach()
  endforeach()
  target_link_libraries(${target} PUBLIC nuvex_${owner_lc}_includes)
  # Loading the library is part of every start of the editor: calls inside it
  # (its vtables among them) are bound when it is linked instead of looked up
  # by name at each load, libraries nothing of it uses are not loaded, and
  # the linker's optimisations of the dynamic tables are on.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions -Wl,--as-needed -Wl,-O1)
  # A symbol that one area declares and none defines must fail here, not in
  # the application that loads the library. (The sanitizer runtimes live in
  # the executables, so that build leaves the check out.)
  if(NOT NUVEX_SANITIZE AND NOT NUVEX_SANITIZE_THREAD)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(${target} nuvex_resources)
endfunction()

# How cheaply the test programs and their support libraries are built. Most of
# their compile time is spent parsing the same framework headers again, so each
# kind of test takes one shared precompiled header, and the sources of one test
# program are compiled in unity batches. Their own code needs neither the
# optimiser's full effort nor full debug information in a run that only reports
# pass or fail: scripts/test asks for line tables, a developer's own build keeps
# full -g, and the sanitized build keeps everything as it was.
set(NUVEX_TEST_DEBUG "full" CACHE STRING "Debug information of the test programs: full, line or none")
set_property(CACHE NUVEX_TEST_DEBUG PROPERTY STRINGS full line none)
option(NUVEX_TEST_UNITY "Compile each test program's sources in unity batches" ON)
option(NUVEX_TEST_PCH "Share precompiled framework headers among the test programs" ON)
set(NUVEX_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch")

function(nuvex_cheap_test_build target)
  # Programs that link Qt are compiled as position-independent code (-fPIC);
  # every test program is, so one precompiled header serves them all.
  # Some libraries' flags define _REENTRANT (a no-op with glibc); defined
  # everywhere, it no longer sets one program's headers apart.
  target_compile_options(${target} PRIVATE -fPIC)
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  if(NUVEX_SANITIZE)
    return()
  endif()
  if(NUVEX_TEST_DEBUG STREQUAL "line")
    target_compile_options(${target} PRIVATE -O1 -g1)
  elseif(NUVEX_TEST_DEBUG STREQUAL "none")
    target_compile_options(${target} PRIVATE -O1 -g0)
  endif()
endfunction()

function(nuvex_test_share_pch target donor)
  if(NUVEX_TEST_PCH AND TARGET ${donor})
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
  if(NUVEX_TEST_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NUVEX_TEST_UNITY_BATCH})
    # A fixture in an anonymous namespace of a source that a batch includes
    # is no longer in the compiler's main file, and GCC warns about every
    # test derived from it; the names stay local all the same.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

#   nuvex_test(<target> [DEPS ...] [GUI] [TIMEOUT <s>] [LABELS ...])
# one GoogleTest executable from the *.cpp files of the calling test folder.
# LABELS display marks tests that drive the real editor on an X server of
# their own; scripts/test runs those beside the others.
function(nuvex_test target)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${NUVEX_WARNINGS})
  nuvex_cheap_test_build(${target})
  target_compile_definitions(${target} PRIVATE
    NUVEX_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    NUVEX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(T_GUI)
    # Widget tests run under one QApplication of their own main.
    target_link_libraries(${target} PRIVATE ${T_DEPS} nuvex_test_qtmain Threads::Threads)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    nuvex_test_share_pch(${target} nuvex_test_pch_qt)
  else()
    target_link_libraries(${target} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    nuvex_test_share_pch(${target} nuvex_test_pch_gtest)
  endif()
  add_dependencies(${target} nuvex_resources)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_GUI)
    list(APPEND props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${NUVEX_OUTPUT_DIR}" PROPERTIES ${props})
endfunction()

#   nuvex_bench(<target> [DEPS ...]): built with the project, never run as a test.
function(nuvex_bench target)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${NUVEX_WARNINGS})
  # Benchmarks keep the libraries' optimisation; in a run that only builds
  # them, line tables are all the debug information they need.
  if(NOT NUVEX_SANITIZE AND NOT NUVEX_TEST_DEBUG STREQUAL "full")
    target_compile_options(${target} PRIVATE -g1)
  endif()
  target_link_libraries(${target} PRIVATE ${B_DEPS} benchmark::benchmark Threads::Threads)
endfunction()
