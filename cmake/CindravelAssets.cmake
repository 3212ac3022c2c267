# The editor's pictures and fonts, embedded in the plug-in.
#
# Pictures are drawn by tools/art/draw_pictures.py into the build tree at
# build time; fonts are the OFL faces of Debian's font packages, taken from
# the installed files. The framework's binary-data step turns both into a
# small static library (it compiles no framework module). Python and the
# fonts come from the build machine, also when cross-building.

# Debian's interpreter: python3-cairo is installed for it, not for any other
# python3 that may come first on the PATH.
find_program(CINDRAVEL_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT CINDRAVEL_PYTHON3)
  find_program(CINDRAVEL_PYTHON3 NAMES python3)
endif()
if(NOT CINDRAVEL_PYTHON3)
  message(FATAL_ERROR "python3 not found: the editor's pictures are drawn with it (tools/setup.sh installs it)")
endif()
execute_process(COMMAND "${CINDRAVEL_PYTHON3}" -c "import cairo"
  RESULT_VARIABLE _cairo_missing OUTPUT_QUIET ERROR_QUIET)
if(_cairo_missing)
  message(FATAL_ERROR "${CINDRAVEL_PYTHON3} cannot import cairo: install python3-cairo (tools/setup.sh)")
endif()

# Font index -> resource index and the Debian file it is made from.
set(CINDRAVEL_FONT_FILES
  "335:/usr/share/fonts/opentype/inter/Inter-Regular.otf"
  "338:/usr/share/fonts/opentype/inter/Inter-Light.otf"
  "337:/usr/share/fonts/opentype/inter/Inter-Bold.otf"
  "339:/usr/share/fonts/opentype/inter/Inter-Thin.otf"
  "333:/usr/share/fonts/opentype/inter/Inter-Medium.otf"
  "340:/usr/share/fonts/opentype/jura/Jura-Medium.otf"
  "334:/usr/share/fonts/opentype/dosis/Dosis-SemiBold.otf")

# Adds the library `target` holding every picture the drawing program makes
# (as picture_NNN.png) and every font (as font_NNN.otf), NNN the resource
# index, in the namespace CindravelAssets.
function(cindravel_add_assets target)
  set(_script "${CMAKE_SOURCE_DIR}/tools/art/draw_pictures.py")
  set(_pictures_dir "${CMAKE_CURRENT_BINARY_DIR}/pictures")
  set(_fonts_dir "${CMAKE_CURRENT_BINARY_DIR}/fonts")
  set(_sheet "${CMAKE_CURRENT_BINARY_DIR}/pictures-contact-sheet.png")
  set(_composite "${CMAKE_CURRENT_BINARY_DIR}/pictures-composite.png")

  execute_process(COMMAND "${CINDRAVEL_PYTHON3}" "${_script}" --list
    OUTPUT_VARIABLE _indexes OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _rc)
  if(_rc)
    message(FATAL_ERROR "${_script} --list failed")
  endif()
  # The drawing program is read again when it changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_script}")

  set(_pictures "")
  set(_missing FALSE)
  foreach(_i IN LISTS _indexes)
    string(LENGTH "${_i}" _len)
    math(EXPR _zeros "3 - ${_len}")
    string(REPEAT "0" ${_zeros} _pad)
    set(_png "${_pictures_dir}/picture_${_pad}${_i}.png")
    list(APPEND _pictures "${_png}")
    if(NOT EXISTS "${_png}")
      set(_missing TRUE)
    endif()
  endforeach()

  set(_draw_command "${CINDRAVEL_PYTHON3}" "${_script}" --out "${_pictures_dir}"
    --sheet "${_sheet}" --composite "${_composite}")
  # The binary-data step wants its files when CMake runs: a fresh build tree
  # gets them drawn once here; the build step below keeps them current.
  if(_missing)
    execute_process(COMMAND ${_draw_command} RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "drawing the editor's pictures failed")
    endif()
  endif()
  add_custom_command(OUTPUT ${_pictures} "${_sheet}" "${_composite}"
    COMMAND ${_draw_command}
    DEPENDS "${_script}"
    COMMENT "Drawing the editor's pictures"
    VERBATIM)

  set(_fonts "")
  foreach(_entry IN LISTS CINDRAVEL_FONT_FILES)
    string(REPLACE ":" ";" _pair "${_entry}")
    list(GET _pair 0 _index)
    list(GET _pair 1 _file)
    if(NOT EXISTS "${_file}")
      message(FATAL_ERROR "Font ${_file} not found: install fonts-inter, fonts-jura and fonts-dosis (tools/setup.sh)")
    endif()
    set(_copy "${_fonts_dir}/font_${_index}.otf")
    configure_file("${_file}" "${_copy}" COPYONLY)
    list(APPEND _fonts "${_copy}")
  endforeach()

  juce_add_binary_data(${target}
    HEADER_NAME CindravelAssets.h
    NAMESPACE CindravelAssets
    SOURCES ${_pictures} ${_fonts})
  # The framework's step follows only its list of files: it must also run
  # again when a picture is redrawn.
  add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${_pictures})

  set(CINDRAVEL_PICTURES_DIR "${_pictures_dir}" CACHE INTERNAL "The drawn pictures the build embeds")
endfunction()

# The notices and the font licences, staged in the build tree and copied
# beside each plug-in after it is built: into the VST3 bundle's resources
# and next to the VST2 module.
function(cindravel_add_notices)
  set(_dir "${CMAKE_CURRENT_BINARY_DIR}/notices")
  configure_file("${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES.md" "${_dir}/THIRD_PARTY_NOTICES.md" COPYONLY)
  foreach(_package fonts-inter fonts-jura fonts-dosis)
    set(_file "/usr/share/doc/${_package}/copyright")
    if(NOT EXISTS "${_file}")
      message(FATAL_ERROR "${_file} not found: install ${_package} (tools/setup.sh)")
    endif()
    configure_file("${_file}" "${_dir}/${_package}.copyright" COPYONLY)
  endforeach()
  if(TARGET Cindravel_VST3)
    add_custom_command(TARGET Cindravel_VST3 POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_directory "${_dir}"
        "$<TARGET_FILE_DIR:Cindravel_VST3>/../Resources/notices"
      VERBATIM)
  endif()
  if(TARGET Cindravel_VST)
    add_custom_command(TARGET Cindravel_VST POST_BUILD
      COMMAND "${CMAKE_COMMAND}" -E copy_directory "${_dir}"
        "$<TARGET_FILE_DIR:Cindravel_VST>/Cindravel-notices"
      VERBATIM)
  endif()
endfunction()
