# The Windows deliverables under Wine: the test host's suite per format, the
# modules' imports and exports, the shell folders of a fresh prefix, and the
# same render and state as the Linux build.

# A build-tree path as the Windows side sees it (Wine maps / to Z:).
function(cindravel_wine_path out path)
  string(REPLACE "/" "\\" _p "${path}")
  set(${out} "Z:${_p}" PARENT_SCOPE)
endfunction()

set(CINDRAVEL_WIN_VST3 "${_vst3_path}/Contents/x86_64-win/Cindravel.vst3")
set(CINDRAVEL_WIN_VST2 "${_vst2_dir}/Cindravel.dll")

# Every test points the shell folders of the build's prefix at a fresh
# folder of its own: one program at a time in that prefix.
# Wine makes no window without a display, not even the framework's hidden
# message window, without which the plug-in's timers and asynchronous calls
# never arrive; and every program in a prefix shares the desktop of the
# first. So these suites need one display for the whole run, which
# tools/test.sh gives; HostWindows.* fails without it. Pixels are checked
# on Linux only.
foreach(_fmt VST3 VST2)
  cindravel_wine_path(_plugin_wine "${CINDRAVEL_WIN_${_fmt}}")
  add_test(NAME TestHost.${_fmt}
    COMMAND cindravel_test_host --format=${_fmt} "--plugin=${_plugin_wine}" --gtest_brief=1
      --gtest_filter=-PluginEditor.*)
  add_test(NAME TestHost.Editor.${_fmt}
    COMMAND cindravel_test_host --format=${_fmt} "--plugin=${_plugin_wine}" --gtest_brief=1
      --gtest_filter=PluginEditor.*)
  set_tests_properties(TestHost.${_fmt} TestHost.Editor.${_fmt} PROPERTIES
    TIMEOUT 900 RESOURCE_LOCK wine_shell_folders LABELS plugin)
endforeach()

set(_scripts "${CMAKE_CURRENT_SOURCE_DIR}/windows")

add_test(NAME PluginModules.ImportsAndExports
  COMMAND "${_scripts}/check-modules.sh" "${CMAKE_OBJDUMP}" "${CINDRAVEL_WIN_VST3}" "${CINDRAVEL_WIN_VST2}")

# The shell folders of a Windows account that has never seen the plug-in:
# each run makes a wine prefix of its own.
foreach(_fmt VST3 VST2)
  add_test(NAME WindowsFolders.FreshPrefix.${_fmt}
    COMMAND "${_scripts}/fresh-prefix.sh" $<TARGET_FILE:cindravel_test_host> ${_fmt} "${CINDRAVEL_WIN_${_fmt}}"
      "${CMAKE_SOURCE_DIR}/src/plugins/Cindravel/resources/factory/Factory"
      "${CMAKE_CURRENT_BINARY_DIR}/fresh-prefix-${_fmt}")
  set_tests_properties(WindowsFolders.FreshPrefix.${_fmt} PROPERTIES TIMEOUT 600 LABELS plugin)
endforeach()

# The same patches through the Linux build and this one. Needs the Linux
# build (tools/test.sh builds it first).
set(CINDRAVEL_LINUX_BUILD_DIR "" CACHE PATH "The Linux build to compare the Windows plug-ins with")
if(CINDRAVEL_LINUX_BUILD_DIR)
  set(_lin "${CINDRAVEL_LINUX_BUILD_DIR}")
  set(_lin_host "${_lin}/tests/plugin/cindravel_test_host_artefacts/Release/cindravel_test_host")
  set(_lin_art "${_lin}/src/plugins/Cindravel/Cindravel_artefacts/Release")
  set(_factory "${CMAKE_SOURCE_DIR}/src/plugins/Cindravel/resources/factory/Factory")
  set(_lin_plugin_VST3 "${_lin_art}/VST3/Cindravel.vst3")
  set(_lin_plugin_VST2 "${_lin_art}/VST/Cindravel.so")
  set(_patches "${_factory}/Sweeps/Za dide vezorad.cvp" "${_factory}/Textures/Chaos Garden.cvp"
    "${_factory}/Rhythmic/Dotted Pump.cvp")
  foreach(_fmt VST3 VST2)
    add_test(NAME LinuxWindowsExchange.${_fmt}
      COMMAND "${_scripts}/exchange.sh" ${_fmt} "${_lin_host}" "${_lin_plugin_${_fmt}}"
        $<TARGET_FILE:cindravel_test_host> "${CINDRAVEL_WIN_${_fmt}}"
        "${CMAKE_CURRENT_BINARY_DIR}/exchange" ${_patches})
    set_tests_properties(LinuxWindowsExchange.${_fmt} PROPERTIES
      TIMEOUT 600 LABELS plugin RESOURCE_LOCK wine_shell_folders
      ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
  endforeach()
endif()
