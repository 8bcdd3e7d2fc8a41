#!/usr/bin/env bash
# Runs a program that starts Clubdesk and quits under Valgrind's memcheck, on Qt's offscreen
# platform, and fails when Valgrind finds a memory error, or a block definitely lost, with a frame
# of our own code (core/, platform/, windows/, main) in its stack. Qt's and the system's own
# findings are shown but do not fail the run: they are not ours to fix.
#   valgrind_startup.sh <program>
set -euo pipefail

program=${1:?usage: $0 <program that starts Clubdesk and quits>}
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed" >&2
  exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT

status=0
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite --fullpath-after= \
  --num-callers=50 --log-file="$log" "$program" || status=$?

grep -E "ERROR SUMMARY|definitely lost:|indirectly lost:|possibly lost:" "$log" || true
if ! grep -q "ERROR SUMMARY" "$log"; then
  cat "$log"
  echo "valgrind did not finish its run" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "the program ended with status $status" >&2
  exit 1
fi

# Each error and each leak record is a block of lines ended by an empty one; a block counts when
# one of its stack frames lies in our sources.
ours=$(awk -v root="$root" '
  { sub(/^==[0-9]+== ?/, "") }
  $0 == "" {
    if (found) printf "%s\n", block
    block = ""; found = 0; next
  }
  {
    block = block "\n" $0
    if ($0 ~ /^ +(at|by) 0x/ &&
        (index($0, "(" root "/core/") || index($0, "(" root "/platform/") ||
         index($0, "(" root "/windows/") || index($0, "(" root "/main.cpp:") ||
         index($0, "(" root "/tests/sanitizers/"))) found = 1
  }
  END { if (found) printf "%s\n", block }
' "$log")

if [ -n "$ours" ]; then
  echo "Valgrind found these in our code:"
  echo "$ours"
  exit 1
fi
echo "no memory error and no definitely lost block in our code"
