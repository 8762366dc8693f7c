# Strict warnings as an INTERFACE target that each of the project's targets
# links privately, so nothing leaks into the flags of other code.
# Warnings are errors in the presets (CMakePresets.json), which our checks
# build; a plain configure, as a user or a package builder runs it, leaves
# them warnings, so that a newer compiler's new warning breaks no build.
option(BIPARTITE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

add_library(bipartite_warnings INTERFACE)
target_compile_options(bipartite_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${BIPARTITE_WARNINGS_AS_ERRORS}>:-Werror>)
