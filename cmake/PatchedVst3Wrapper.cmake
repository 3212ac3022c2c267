# The framework's VST3 wrapper (JUCE 7.0.5) trusts the sizes written inside a
# VST2-compatible state: a "VstW" header's length, a "CcnK" bank's chunk
# size, the VST3 preset's chunk list and its own private-data trailer. A
# hostile state read out of bounds (a huge "VstW" length crashed the host).
# The VST3 target compiles a copy of that one source with the size checks
# added (juce/juce_VST3_Wrapper-state-sizes.patch), made in the build tree;
# the installed framework stays as it is.
function(cindravel_use_patched_vst3_wrapper target)
  find_program(CINDRAVEL_PATCH_PROGRAM patch REQUIRED)
  set(_client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
  set(_original "${_client}/VST3/juce_VST3_Wrapper.cpp")
  set(_patch "${CMAKE_SOURCE_DIR}/cmake/juce/juce_VST3_Wrapper-state-sizes.patch")
  set(_copy "${CMAKE_CURRENT_BINARY_DIR}/juce_patched/juce_VST3_Wrapper.cpp")

  add_custom_command(OUTPUT "${_copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/juce_patched"
    COMMAND "${CINDRAVEL_PATCH_PROGRAM}" --quiet --batch --forward --no-backup-if-mismatch
            -o "${_copy}" "${_original}" "${_patch}"
    DEPENDS "${_original}" "${_patch}"
    COMMENT "Patching a copy of the framework's VST3 wrapper"
    VERBATIM)

  # The original's one translation unit only includes the wrapper; the copy
  # takes its place, with its relative includes resolved from the original's
  # folder. In the VST2 target that unit compiles to nothing.
  set_source_files_properties("${_client}/juce_audio_plugin_client_VST3.cpp" PROPERTIES HEADER_FILE_ONLY TRUE)
  target_sources(${target} PRIVATE "${_copy}")
  set(_options "-iquote;${_client}/VST3")
  if(CINDRAVEL_SANITIZE)
    list(APPEND _options "-fno-sanitize=all;-g0")
  endif()
  set_source_files_properties("${_copy}" PROPERTIES COMPILE_OPTIONS "${_options}")
endfunction()
