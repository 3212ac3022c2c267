if(CINDRAVEL_SANITIZE)
  string(REPLACE ";" "," _san "${CINDRAVEL_SANITIZE}")
  message(STATUS "Sanitizers: ${_san}")
  add_compile_options(-fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_san})
  add_compile_definitions(CINDRAVEL_SANITIZED=1)
  # Line tables name every frame of a report; fuller debug information
  # would only cost build time.
  add_compile_options(-g1)
endif()
