# The framework's X11 window peer (JUCE 7.0.5) hands the keyboard focus back
# to the component that had it whenever its window gets the X focus again,
# also when the window took the focus back itself because a click had just
# focused another component. A host or window manager that focuses its own
# window on every click into an embedded editor (Ardour under a
# click-to-focus window manager) so sends every typed key to the field that
# was focused before the click. The library compiles a copy of the module's
# source with the peer changed (juce/juce_linux_XWindowSystem-focus-regain.patch).
include("${CMAKE_CURRENT_LIST_DIR}/PatchedFrameworkSource.cmake")

function(cindravel_use_patched_x11_peer target)
  set(_module "${JUCE_MODULES_DIR}/juce_gui_basics")
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_patched/juce_gui_basics")
  set(_peer_copy "${_dir}/native/x11/juce_linux_XWindowSystem.cpp")
  set(_unit_copy "${_dir}/juce_gui_basics.cpp")
  cindravel_patch_framework_source("${_module}/native/x11/juce_linux_XWindowSystem.cpp"
    "${CMAKE_SOURCE_DIR}/cmake/juce/juce_linux_XWindowSystem-focus-regain.patch" "${_peer_copy}")
  add_custom_command(OUTPUT "${_unit_copy}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_module}/juce_gui_basics.cpp" "${_unit_copy}"
    DEPENDS "${_module}/juce_gui_basics.cpp"
    VERBATIM)
  # The module's one translation unit includes its sources by paths relative
  # to itself: its copy finds the changed peer beside it and everything else
  # in the original folder.
  cindravel_compile_framework_copy(${target} "${_module}/juce_gui_basics.cpp" "${_unit_copy}" "${_module}"
    OBJECT_DEPENDS "${_peer_copy}")
endfunction()
