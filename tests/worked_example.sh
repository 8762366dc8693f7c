# The worked example, typed and as bipartite answers it, written out here
# byte for byte, for the scripts that check a build they did not test.
worked_example_input=$'2\n0 1\n-1 -1\n'
worked_example_transcript=$'Undirected Graphs - Bipartite - is Bipartite? (Solution) \n'\
$' How many nodes do you want in your graph(ex: 6)? NOTE: All vertex IDs must be from zero to 1 (inclusive)\n'\
$'Enter pairs of ids, or any negative pair of values when done entering pairs\n'\
$'Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 \n'\
$'\n'\
$'Enter 2 vertex IDs (an edge pair), each between 0 and 1 (separated by a space, then return): \n'\
$'Adjacencies: All Vertices and their respective adj lists:\n'\
$'0: 1, \n'\
$'1: 0, \n'\
$'\n'\
$'Enter 2 vertex IDs (an edge pair), each between 0 and 1 (separated by a space, then return): \n'\
$'Ready to perform Bipartite analyis\n'\
$'getAdjVertices() find vertices adjacent to 0: 1, \n'\
$'getAdjVertices() find vertices adjacent to 1: 0, \n'\
$'\n'\
$'Bipartite(): The wasVisited[ ] array data member of the Bipartite instance contains: \n'\
$'T, T, \n'\
$'\n'\
$'Bipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: \n'\
$'F, T, \n'\
$'That graph is a bipartite graph\n'

# Fails unless PROGRAM answers the worked example with exactly that
# transcript and status 0.
expect_worked_example() {
  local program=$1 actual status
  actual=$(printf '%s' "$worked_example_input" | "$program"; echo "status $?")
  status=${actual##*status }
  actual=${actual%status *}
  if [[ "$actual" != "$worked_example_transcript" || "$status" != 0 ]]; then
    diff <(printf '%s' "$worked_example_transcript") <(printf '%s' "$actual") || true
    echo "$program: status $status"
    exit 1
  fi
}
