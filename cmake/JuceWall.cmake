function(cindravel_check_juce_wall dir)
  file(GLOB_RECURSE _files "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp")
  foreach(_f IN LISTS _files)
    file(STRINGS "${_f}" _hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](juce|Juce|JUCE)")
    if(_hits)
      message(FATAL_ERROR "${_f} includes JUCE, which the foundation and the engine must not use")
    endif()
  endforeach()
endfunction()
cindravel_check_juce_wall("${CMAKE_SOURCE_DIR}/src/lib/nuk")
cindravel_check_juce_wall("${CMAKE_SOURCE_DIR}/src/plugins/Cindravel/engine")
# The displays' readers of the engine live beside the editor but stay plain
# C++: their threaded tests run with the engine in builds without JUCE.
cindravel_check_juce_wall("${CMAKE_SOURCE_DIR}/src/plugins/Cindravel/gui/displays/readers")
