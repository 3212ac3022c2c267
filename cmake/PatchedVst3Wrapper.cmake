# The framework's VST3 wrapper (JUCE 7.0.5) trusts the sizes written inside a
# VST2-compatible state: a "VstW" header's length, a "CcnK" bank's chunk
# size, the VST3 preset's chunk list and its own private-data trailer. A
# hostile state read out of bounds (a huge "VstW" length crashed the host).
# Its edit controller also lets the processor go at terminate while another
# thread of the plug-in may be telling it of a value (a crash when a host
# unloads the plug-in while a MIDI program change loads), and hands the
# processor the host's values without saying they come from it. The VST3
# target compiles a copy of that one source with the size checks added
# (juce/juce_VST3_Wrapper-state-sizes.patch) and the processor told of the
# controller (juce/juce_VST3_Wrapper-controller-link.patch, through
# host/EditControllerLink.h).
include("${CMAKE_CURRENT_LIST_DIR}/PatchedFrameworkSource.cmake")

function(cindravel_use_patched_vst3_wrapper target)
  set(_client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
  set(_copy "${CMAKE_CURRENT_BINARY_DIR}/juce_patched/juce_VST3_Wrapper.cpp")
  cindravel_patch_framework_source("${_client}/VST3/juce_VST3_Wrapper.cpp"
    "${CMAKE_SOURCE_DIR}/cmake/juce/juce_VST3_Wrapper-state-sizes.patch;${CMAKE_SOURCE_DIR}/cmake/juce/juce_VST3_Wrapper-controller-link.patch"
    "${_copy}")
  # The original's one translation unit only includes the wrapper; the copy
  # takes its place, with its relative includes resolved from the original's
  # folder. In the VST2 target that unit compiles to nothing.
  cindravel_compile_framework_copy(${target} "${_client}/juce_audio_plugin_client_VST3.cpp" "${_copy}"
    "${_client}/VST3")
endfunction()
