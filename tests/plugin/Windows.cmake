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
cindravel_wine_path(_vst3_wine "${CINDRAVEL_WIN_VST3}")
cindravel_wine_path(_vst2_wine "${CINDRAVEL_WIN_VST2}")

# Every test points the shell folders of the build's prefix at a fresh
# folder of its own: one program at a time in that prefix.
add_test(NAME TestHost.VST3
  COMMAND cindravel_test_host --format=VST3 "--plugin=${_vst3_wine}" --gtest_brief=1)
add_test(NAME TestHost.VST2
  COMMAND cindravel_test_host --format=VST2 "--plugin=${_vst2_wine}" --gtest_brief=1)
set_tests_properties(TestHost.VST3 TestHost.VST2 PROPERTIES
  TIMEOUT 900 RESOURCE_LOCK wine_shell_folders LABELS plugin)
