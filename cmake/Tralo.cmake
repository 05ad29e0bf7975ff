# tralo_module(NAME DIR [DEPENDS lib...]): a static library of every .cpp in DIR, with the
# platform's public headers and the platform folder (for internal headers) on its path.
function(tralo_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources AND NOT ARG_SOURCES)
    # A module not written yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/platform/include)
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC ${PROJECT_SOURCE_DIR}/platform/include
    PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# tralo_test_suite(NAME DIR [SERIAL] LIBS...): one GoogleTest executable of every *_tests.cpp
# in DIR. SERIAL runs its tests one at a time, apart from the others (they time a real
# display and would be slowed by the rest).
function(tralo_test_suite name dir)
  set(run_serial FALSE)
  if(ARGV2 STREQUAL "SERIAL")
    set(run_serial TRUE)
    list(REMOVE_AT ARGN 0)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_tests.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform
                                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} tralo_test_main)
  # The tests' own code runs quickly enough without the build's full optimization and keeps its
  # line numbers for failures; it compiles in about half the time. The code under test keeps
  # the build's flags.
  target_compile_options(${name} PRIVATE -O1 -g1)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 RUN_SERIAL ${run_serial})
endfunction()

# tralo_program_library(FOLDER [DEPENDS target...]): the program folder FOLDER as the static
# library tralo_FOLDER of its sources. Its headers are included as "FOLDER/name.h" through an
# include root of its own in the build tree that holds FOLDER alone (a link to it), and a
# library sees the roots of the libraries it links and no others: a header of a folder whose
# edge is not declared is not found, and the include fails to compile.
function(tralo_program_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(tralo_${folder} STATIC ${sources})
  target_include_directories(tralo_${folder} PUBLIC ${root})
  target_link_libraries(tralo_${folder} PUBLIC ${ARG_DEPENDS})
endfunction()
