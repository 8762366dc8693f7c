# gcov's counters behind one option: every target is built with them, and a
# run that ends through _Exit writes them too (coverage_exit.cpp).
option(BIPARTITE_COVERAGE "Build with gcov's line counters" OFF)

add_library(bipartite_coverage INTERFACE)
if(BIPARTITE_COVERAGE)
  target_compile_options(bipartite_coverage INTERFACE --coverage)
  target_link_options(bipartite_coverage INTERFACE --coverage -Wl,--wrap=_Exit)
endif()
