# Warnings and floating-point rules for the project's own targets.
function(cindravel_project_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra
    # Results must not change with the compiler's fused multiply-adds.
    -ffp-contract=off)
endfunction()

# Test programs: their own code (and a test host's copy of the framework)
# is built for compile speed. The code under test keeps the build's
# optimisation in its libraries and plug-in modules; without fast-math the
# floating-point results do not depend on the level.
function(cindravel_test_options target)
  cindravel_project_options(${target})
  target_compile_options(${target} PRIVATE -O1)
endfunction()

# The engine and the foundation, optimised across their source files at
# link time: their per-block control work is many small calls from one file
# into another (parameter states, flags, oscillators), which the compiler
# can then inline. The objects keep their ordinary code as well, so a link
# without -flto still works; every program that links them gets -flto.
# Left out of sanitized and cross builds. Floating-point results do not
# change (no fast-math, no contraction).
function(cindravel_link_time_optimisation target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CINDRAVEL_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    target_link_options(${target} INTERFACE -flto=auto)
  endif()
endfunction()

# Every source that includes the framework spends most of its compile time
# parsing the framework's headers: such targets compile their sources ten to
# a translation unit. Sources with options of their own stay apart. Names
# private to a source file must therefore be unique within the target, and
# GCC counts the sources of a batch as headers when it checks their linkage.
function(cindravel_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 10)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
