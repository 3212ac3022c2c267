# Warnings and floating-point rules for the project's own targets.
function(cindravel_project_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra
    # Results must not change with the compiler's fused multiply-adds.
    -ffp-contract=off)
endfunction()
