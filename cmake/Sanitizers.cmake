# AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report, behind one option and one INTERFACE target.
option(BIPARTITE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(BIPARTITE_FUZZ "Build the libFuzzer target (needs clang)" OFF)

add_library(bipartite_sanitizers INTERFACE)
if(BIPARTITE_SANITIZE)
  set(_bipartite_sanitize_flags
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(bipartite_sanitizers INTERFACE ${_bipartite_sanitize_flags})
  target_link_options(bipartite_sanitizers INTERFACE ${_bipartite_sanitize_flags})
endif()

# The fuzz target needs the code it drives instrumented for coverage.
if(BIPARTITE_FUZZ)
  target_compile_options(bipartite_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()
