# Framework sources compiled with a change: a copy made in the build tree
# with patches of ours applied at build time; the installed framework stays
# as it is.
find_program(CINDRAVEL_PATCH_PROGRAM patch REQUIRED)

# copy := original with the patches applied, in the order given.
function(cindravel_patch_framework_source original patches copy)
  get_filename_component(_dir "${copy}" DIRECTORY)
  get_filename_component(_name "${original}" NAME)
  set(_options --quiet --batch --forward --no-backup-if-mismatch)
  set(_commands "")
  set(_output -o "${copy}" "${original}")
  foreach(_patch IN LISTS patches)
    # The first makes the copy, the others change it in place.
    list(APPEND _commands COMMAND "${CINDRAVEL_PATCH_PROGRAM}" ${_options} ${_output} "${_patch}")
    set(_output "${copy}")
  endforeach()
  add_custom_command(OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}"
    ${_commands}
    DEPENDS "${original}" ${patches}
    COMMENT "Patching a copy of the framework's ${_name}"
    VERBATIM)
endfunction()

# The target compiles unit (a copy in the build tree) in place of the
# framework's original unit, which is then left out; the copy's relative
# includes are looked up in include_dir first. Sanitizers stay out of it, as
# out of the framework's other sources. Further arguments are more source
# properties (OBJECT_DEPENDS, say).
function(cindravel_compile_framework_copy target original unit include_dir)
  set_source_files_properties("${original}" PROPERTIES HEADER_FILE_ONLY TRUE)
  target_sources(${target} PRIVATE "${unit}")
  set(_options "-iquote;${include_dir};-w")
  if(CINDRAVEL_SANITIZE)
    list(APPEND _options "-fno-sanitize=all;-g0")
  endif()
  set_source_files_properties("${unit}" PROPERTIES COMPILE_OPTIONS "${_options}" ${ARGN})
endfunction()
