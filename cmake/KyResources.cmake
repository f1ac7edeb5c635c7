# ky_add_resources(TARGET_LIB MODULE_NAME RC_FILE [INCLUDE_DIRS dir...] [DEPENDS file...])
#
# Compiles the resource script RC_FILE with the project's resource compiler
# (tools/rc) into C++ that registers the resources under MODULE_NAME, and
# makes TARGET_LIB: a library whose users get those resources. The generated
# code is linked whole (nothing references it; its static initialisation does
# the work), so no linker drops it.
#
# The script may #include files from its own folder, the API headers
# (win/styles.h, win/keys.h), the current build folder and INCLUDE_DIRS.
# DEPENDS names generated files the script includes.
function(ky_add_resources target module rc_file)
  cmake_parse_arguments(R "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(script ${rc_file} ABSOLUTE)
  get_filename_component(script_dir ${script} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_generated.cpp)
  set(includes -I ${script_dir} -I ${PROJECT_SOURCE_DIR}/platform/include -I ${CMAKE_CURRENT_BINARY_DIR})
  foreach(dir ${R_INCLUDE_DIRS})
    list(APPEND includes -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ky_rc ${includes} -m ${module} -o ${out} -d ${out}.d ${script}
    DEPENDS ky_rc ${script} ${R_DEPENDS}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${rc_file} for module ${module}"
    VERBATIM)
  add_library(${target}_code STATIC ${out})
  # The generated code registers the resources with the kernel's module
  # registry: platform code, so it reaches the kernel's internals.
  target_link_libraries(${target}_code PUBLIC ky_kernel PRIVATE ky_platform_internal)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_code>" ky_kernel)
endfunction()
