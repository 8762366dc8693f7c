# The Debian binary packages, built by CPack from the install rules, one
# for each component: `cpack -G DEB` in a build tree (make package) writes
# bipartite_<version>_<arch>.deb and bipartite-draw_<version>_<arch>.deb
# there, each with the dependencies its own program has.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bipartite)
set(CPACK_PACKAGE_VENDOR "The bipartite authors")
set(CPACK_PACKAGE_CONTACT
  "The bipartite authors <maintainers@users.noreply.c-seed-0a54f3d4.example>")
# Each package's description: its synopsis line, then the extended text.
# No CPACK_PACKAGE_DESCRIPTION_SUMMARY, which CPack would put before both.
set(CPACK_DEBIAN_BIPARTITE_DESCRIPTION
  "decide whether a graph is bipartite, narrating the search
An interactive console program for learning and teaching graph search. The
user types the number of vertices of an undirected graph, then its edges as
pairs of vertex ids, and sees every adjacency list after each pair. The
program then decides by a depth-first two-colouring whether the graph is
bipartite, writing a trace line for each vertex the search enters, the
search's visited and colour arrays, and its verdict.")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL bipartite bipartite-draw)
set(CPACK_DEBIAN_BIPARTITE_PACKAGE_NAME bipartite)
set(CPACK_DEBIAN_BIPARTITE-DRAW_PACKAGE_NAME bipartite-draw)
set(CPACK_DEBIAN_BIPARTITE-DRAW_DESCRIPTION
  "prove a bipartite session's verdict and write its certificate
Reads the transcript of a bipartite session back, proves it by replaying
the session's graph and search with their own code, and writes the
certificate of its verdict: the two sides of a bipartite graph, or the odd
cycle of one that is not, with the edge whose conflict closes it.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
