# Framework sources compiled with a change: a copy made in the build tree
# with a patch of ours applied at build time; the installed framework stays
# as it is.
find_program(CINDRAVEL_PATCH_PROGRAM patch REQUIRED)

# copy := original with the patch applied.
function(cindravel_patch_framework_source original patch copy)
  get_filename_component(_dir "${copy}" DIRECTORY)
  get_filename_component(_name "${original}" NAME)
  add_custom_command(OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}"
    COMMAND "${CINDRAVEL_PATCH_PROGRAM}" --quiet --batch --forward --no-backup-if-mismatch
            -o "${copy}" "${original}" "${patch}"
    DEPENDS "${original}" "${patch}"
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
