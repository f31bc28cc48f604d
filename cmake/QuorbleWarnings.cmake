# The warnings of our own code; third-party headers come in as system includes.
# As errors only when asked: the README's test command and CI ask, so nothing lands with a
# warning, while a player's build with another compiler still finishes.
option(QUORBLE_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)

function(quorble_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    -Wno-missing-field-initializers)
  # Tables of cases list a named base's fields without its own braces (brace elision, as
  # the language allows); Clang's -Wall asks for the braces, GCC's does not.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-missing-braces)
  endif()
  if(QUORBLE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
