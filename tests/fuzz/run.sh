#!/usr/bin/env bash
# Builds the StrToInt fuzz target with clang's libFuzzer and sanitizers, then runs it for a million
# inputs on a copy of the seed corpus (libFuzzer adds what it finds to the corpus it is given).
# Usage: run.sh [build-dir]   (default: a temporary folder, removed afterwards)
# The seed is fixed so that CI runs are repeatable; CLUBDESK_FUZZ_SEED=N explores elsewhere.
# Exits non-zero on a build failure, a divergence, a sanitizer report or too short a run.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
runs=1000000
time_cap_seconds=180
seed="${CLUBDESK_FUZZ_SEED:-1}"

if [ $# -ge 1 ]; then
  build="$1"
  mkdir -p "$build"
else
  build="$(mktemp -d)"
  trap 'rm -rf "$build"' EXIT
fi

cxx="${CLUBDESK_FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null; then
  echo "run.sh: $cxx not found (Debian packages: clang libclang-rt-14-dev)" >&2
  exit 2
fi

"$cxx" -std=c++20 -O1 -g -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$repo" \
  "$here/strtoint_fuzz.cpp" "$repo/platform/sysutils/sysutils.cpp" \
  -o "$build/strtoint_fuzz"

rm -rf "$build/corpus"
cp -r "$here/corpus" "$build/corpus"
log="$build/strtoint_fuzz.log"

# The hard cap turns a stuck run into a failure instead of a hung test.
status=0
timeout --kill-after=10 "$time_cap_seconds" \
  "$build/strtoint_fuzz" -runs="$runs" -max_len=64 -seed="$seed" -print_final_stats=1 \
  -dict="$here/strtoint.dict" -artifact_prefix="$build/" "$build/corpus" \
  >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  trap - EXIT  # keep a temporary build folder: it holds the failing input
  tail -n 40 "$log" >&2
  echo "run.sh: fuzzing failed with status $status; full log in $log, crash input in $build/" >&2
  exit 1
fi
if ! grep -q "^Done $runs runs" "$log"; then
  tail -n 20 "$log" >&2
  echo "run.sh: fewer than $runs runs were made" >&2
  exit 1
fi
grep -E "^(Done|stat::number_of_executed_units)" "$log"
