# The Debian binary package, built by CPack from the install rules:
# `cpack -G DEB` in a build tree (make package) writes
# bipartite_<version>_<arch>.deb there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bipartite)
set(CPACK_PACKAGE_VENDOR "The bipartite authors")
set(CPACK_PACKAGE_CONTACT
  "The bipartite authors <maintainers@users.noreply.c-seed-0a54f3d4.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "decide whether a graph is bipartite, narrating the search")
# The synopsis comes from the summary; this is the extended description.
set(CPACK_PACKAGE_DESCRIPTION
  "An interactive console program for learning and teaching graph search. The
user types the number of vertices of an undirected graph, then its edges as
pairs of vertex ids, and sees every adjacency list after each pair. The
program then decides by a depth-first two-colouring whether the graph is
bipartite, writing a trace line for each vertex the search enters, the
search's visited and colour arrays, and its verdict.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
