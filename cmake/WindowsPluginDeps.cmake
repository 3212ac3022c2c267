# What the framework and the plug-in need on Windows beyond the cross
# compiler's own files: the header-only packages (the free VST2 headers, the
# lock-free queue), staged into the build tree because the cross compiler
# must not see the build machine's /usr/include, and libpng and libjpeg,
# built for Windows by tools/build-windows-deps.sh into CINDRAVEL_WIN_DEPS.
set(CINDRAVEL_WIN_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH
  "Prefix of the Windows builds of libpng and libjpeg")

set(CINDRAVEL_HEADER_STAGE "${CMAKE_BINARY_DIR}/staged-include" CACHE INTERNAL "")
file(COPY /usr/include/pluginterfaces/fst DESTINATION "${CINDRAVEL_HEADER_STAGE}/pluginterfaces")
file(COPY /usr/include/concurrentqueue DESTINATION "${CINDRAVEL_HEADER_STAGE}")

find_library(CINDRAVEL_WIN_PNG NAMES png16 PATHS "${CINDRAVEL_WIN_DEPS}/lib"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_library(CINDRAVEL_WIN_JPEG NAMES jpeg PATHS "${CINDRAVEL_WIN_DEPS}/lib"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

function(cindravel_link_windows_deps target)
  target_include_directories(${target} SYSTEM PUBLIC
    "${CINDRAVEL_HEADER_STAGE}" "${CINDRAVEL_WIN_DEPS}/include")
  target_link_libraries(${target} PUBLIC "${CINDRAVEL_WIN_PNG}" "${CINDRAVEL_WIN_JPEG}" z)
endfunction()
