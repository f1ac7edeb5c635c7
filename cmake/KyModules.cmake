# ky_module(TARGET DOSNAME NAME.EXT BESIDE program... SOURCES src...
#           [RESOURCES script.rc] [INCLUDE_DIRS dir...] [LIBS lib...])
#
# Builds a module that programs load at run time with LoadLibrary: a shared
# object whose file has the DOS name NAME.EXT (capitals, an 8.3 name such as
# SAMPLE.DLL or PDF.DRV), put beside the programs listed in BESIDE (the first
# gets it in its folder, the others a copy in theirs), which is where
# LoadLibrary looks first: the system folder is the running program's own.
# Building one of those programs builds the module too.
#
# The sources define the module's descriptor with KY_MODULE and its export
# table (win/library_module.h). RESOURCES is its resource script, compiled by
# the resource compiler (tools/rc) into the table the descriptor points at;
# the script may #include files from its own folder, the API headers, the
# current build folder and INCLUDE_DIRS. Only the descriptor is visible
# outside the module (which also keeps it unloadable: no symbol of it can be
# bound for good by another object). The programs of BESIDE must be defined
# before.
#
# The module is written against the API façade and links the platform's
# shared layers, so its calls reach the one instance of each layer in the
# process; a function it calls that no layer exports fails its link.
function(ky_module target)
  cmake_parse_arguments(M "" "DOSNAME;RESOURCES" "BESIDE;SOURCES;INCLUDE_DIRS;LIBS" ${ARGN})
  if(NOT M_DOSNAME MATCHES "^[A-Z0-9_$~!#%&@^'()-]+(\\.[A-Z0-9_$~!#%&@^'()-]+)?$")
    message(FATAL_ERROR "ky_module(${target}): DOSNAME '${M_DOSNAME}' is not a DOS file name in capitals")
  endif()
  string(REGEX MATCH "^[^.]*" stem ${M_DOSNAME})
  string(REGEX MATCH "\\.(.*)$" extension ${M_DOSNAME})
  string(LENGTH "${stem}" stem_length)
  string(LENGTH "${extension}" extension_length)
  if(stem_length GREATER 8 OR extension_length GREATER 4)
    message(FATAL_ERROR "ky_module(${target}): DOSNAME '${M_DOSNAME}' is longer than 8.3")
  endif()
  if(NOT M_BESIDE OR NOT M_SOURCES)
    message(FATAL_ERROR "ky_module(${target}): BESIDE and SOURCES are required")
  endif()

  set(sources ${M_SOURCES})
  if(M_RESOURCES)
    get_filename_component(script ${M_RESOURCES} ABSOLUTE)
    get_filename_component(script_dir ${script} DIRECTORY)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    set(includes -I ${script_dir} -I ${PROJECT_SOURCE_DIR}/platform/include -I ${CMAKE_CURRENT_BINARY_DIR})
    foreach(dir ${M_INCLUDE_DIRS})
      list(APPEND includes -I ${dir})
    endforeach()
    add_custom_command(
      OUTPUT ${out}
      COMMAND ky_rc ${includes} -t -o ${out} -d ${out}.d ${script}
      DEPENDS ky_rc ${script}
      DEPFILE ${out}.d
      COMMENT "Compiling resources ${M_RESOURCES} for module ${M_DOSNAME}"
      VERBATIM)
    list(APPEND sources ${out})
  endif()

  list(GET M_BESIDE 0 first)
  add_library(${target} MODULE ${sources})
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${M_DOSNAME}
    LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:${first}>
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # The module uses the one instance of each layer that the process holds;
  # every function it calls must be found when it is linked.
  target_link_libraries(${target} PRIVATE ky_user ${M_LIBS})
  target_link_options(${target} PRIVATE -Wl,-z,defs)
  foreach(program ${M_BESIDE})
    add_dependencies(${program} ${target})
    if(NOT program STREQUAL first)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> $<TARGET_FILE_DIR:${program}>/${M_DOSNAME}
        VERBATIM)
    endif()
  endforeach()
endfunction()
