#!/usr/bin/env bash
# Runs the program in a real terminal (a tmux pane), waits for each prompt to
# show on the screen before typing, and reads the screen as a person would.
# Usage: terminal_test.sh PROGRAM
set -euo pipefail
program=$1
export TERM=${TERM:-xterm}
# The server's socket lies in a folder of the test's own, never reused: a
# name reused from an earlier run (the process id, once ids wrap) can reach
# that run's server while it exits, and starting a session then fails at once
# with "server exited unexpectedly". No configuration file is read.
folder=$(mktemp -d)
tmux_() { tmux -S "$folder/socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$folder"' EXIT

fail() {
  echo "FAILED: $1"
  echo "--- screen ---"
  screen
  exit 1
}

screen() { tmux_ capture-pane -p -J -t "$session" -S -200; }

# Waits up to 10 seconds for text to show on the screen on at least $2 lines
# (default 1).
wait_for() {
  for _ in $(seq 100); do
    if (($(screen | grep -cF -- "$1") >= ${2:-1})); then
      return 0
    fi
    sleep 0.1
  done
  fail "waited for: $1"
}

type_line() {
  tmux_ send-keys -t "$session" -l -- "$1"
  tmux_ send-keys -t "$session" Enter
}

# Each dialogue gets a session of its own, and the earlier ones stay until
# the server is killed on exit: killing the only session makes the server
# exit, and a new session started meanwhile can reach the dying server.
sessions=0
start() {
  session="test$((++sessions))"
  tmux_ new-session -d -s "$session" -x 200 -y 60 \
    "'$program'; echo \"exit status \$?\"; sleep 600"
}

prompt="(separated by a space, then return): "

# A whole dialogue typed one answer per line, with a word where an id is due.
start
wait_for "How many nodes do you want in your graph(ex: 6)? "
type_line 2
wait_for "each between 0 and 1 $prompt"
type_line zero
wait_for "That's not an integer - please try again: "
type_line 0
type_line 1
wait_for "1: 0, "
wait_for "$prompt" 2
type_line -1
type_line -1
wait_for "exit status 0"
for line in "Adjacencies: All Vertices and their respective adj lists:" "0: 1, " \
  "getAdjVertices() find vertices adjacent to 0: 1, " \
  "getAdjVertices() find vertices adjacent to 1: 0, " "T, T, " "F, T, " \
  "That graph is a bipartite graph"; do
  screen | grep -qF -- "$line" || fail "screen shows: $line"
done

# Ctrl-D at a pair prompt ends input: the analysis and verdict follow.
start
wait_for "How many nodes do you want in your graph(ex: 6)? "
type_line 3
wait_for "$prompt"
type_line "0 1"
wait_for "$prompt" 2
tmux_ send-keys -t "$session" C-d
wait_for "exit status 0"
for line in "Ready to perform Bipartite analyis" \
  "getAdjVertices() find vertices adjacent to 2: " "T, T, T, " "F, T, F, " \
  "That graph is a bipartite graph"; do
  screen | grep -qF -- "$line" || fail "screen shows: $line"
done
echo "terminal sessions: ok"
