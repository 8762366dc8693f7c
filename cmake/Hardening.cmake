# The hardening Debian's own builds have, as an INTERFACE target behind one
# option, for the release build: position independent code, full RELRO with
# immediate binding, the stack protector, and fortified libc calls (which
# need optimisation to take effect).
option(BIPARTITE_HARDEN "Build with Debian's hardening flags" OFF)

add_library(bipartite_hardening INTERFACE)
if(BIPARTITE_HARDEN)
  target_compile_options(bipartite_hardening INTERFACE
    -fPIE -fstack-protector-strong -fstack-clash-protection
    -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  target_link_options(bipartite_hardening INTERFACE -pie -Wl,-z,relro -Wl,-z,now)
endif()
