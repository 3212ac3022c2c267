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
