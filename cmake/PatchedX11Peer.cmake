# The framework's X11 window peer (JUCE 7.0.5) hands the keyboard focus back
# to the component that had it whenever its window gets the X focus again,
# also when the window took the focus back itself because a click had just
# focused another component. A host or window manager that focuses its own
# window on every click into an embedded editor (Ardour under a
# click-to-focus window manager) so sends every typed key to the field that
# was focused before the click. The library compiles a copy of the module's
# source with the peer changed (juce/juce_linux_XWindowSystem-focus-regain.patch),
# made in the build tree; the installed framework stays as it is.
function(cindravel_use_patched_x11_peer target)
  find_program(CINDRAVEL_PATCH_PROGRAM patch REQUIRED)
  set(_module "${JUCE_MODULES_DIR}/juce_gui_basics")
  set(_original "${_module}/native/x11/juce_linux_XWindowSystem.cpp")
  set(_patch "${CMAKE_SOURCE_DIR}/cmake/juce/juce_linux_XWindowSystem-focus-regain.patch")
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_patched/juce_gui_basics")
  set(_peer_copy "${_dir}/native/x11/juce_linux_XWindowSystem.cpp")
  set(_unit_copy "${_dir}/juce_gui_basics.cpp")

  add_custom_command(OUTPUT "${_unit_copy}" "${_peer_copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_dir}/native/x11"
    COMMAND "${CINDRAVEL_PATCH_PROGRAM}" --quiet --batch --forward --no-backup-if-mismatch
            -o "${_peer_copy}" "${_original}" "${_patch}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_module}/juce_gui_basics.cpp" "${_unit_copy}"
    DEPENDS "${_original}" "${_patch}" "${_module}/juce_gui_basics.cpp"
    COMMENT "Patching a copy of the framework's X11 window peer"
    VERBATIM)

  # The module's one translation unit includes its sources by paths relative
  # to itself: its copy finds the changed peer beside it and everything else
  # in the original folder.
  set_source_files_properties("${_module}/juce_gui_basics.cpp" PROPERTIES HEADER_FILE_ONLY TRUE)
  target_sources(${target} PRIVATE "${_unit_copy}")
  set(_options "-iquote;${_module};-w")
  if(CINDRAVEL_SANITIZE)
    list(APPEND _options "-fno-sanitize=all;-g0")
  endif()
  set_source_files_properties("${_unit_copy}" PROPERTIES
    COMPILE_OPTIONS "${_options}"
    OBJECT_DEPENDS "${_peer_copy}")
endfunction()
