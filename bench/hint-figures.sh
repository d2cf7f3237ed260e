#!/usr/bin/env bash
# Searched-hint figures before and after a change to the hint service or the solver, in one run: the
# "sets" part of StageHintBench (this tree's source) is built against REV, the code before, and against
# this tree, both optimised, then the two run in turn ROUNDS times with the machine's load beside each
# run, so both meet the same load. With --callgrind each also runs once under callgrind, counting only
# the instructions spent computing hints (without the main search's time budget, which the slowed run
# would otherwise hit): a steadier figure than time on a shared machine.
#
# Usage: bash bench/hint-figures.sh REV [ROUNDS] [--callgrind]
#   REV     a commit of this repository (for example the main commit the change started from)
#   ROUNDS  before/after pairs to run (3 by default)
# Builds go to build-release (this tree, made when missing) and build-before (REV's tree and build).
set -euo pipefail

usage() { echo "usage: bash bench/hint-figures.sh REV [ROUNDS] [--callgrind]" >&2; exit 2; }
(($# >= 1)) || usage
rev=$1
shift
rounds=3
callgrind=0
for arg in "$@"; do
  case $arg in
    --callgrind) callgrind=1 ;;
    '' | *[!0-9]*) usage ;;
    *) rounds=$arg ;;
  esac
done

root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse --verify "$rev^{commit}")
after=$root/build-release
before=$root/build-before

# REV's tree, extracted again only when REV changes, so that its build stays incremental.
if [[ ! -f $before/commit || $(cat "$before/commit") != "$commit" ]]; then
  rm -rf "$before"
  mkdir -p "$before/src"
  git -C "$root" archive "$commit" | tar -x -C "$before/src"
  echo "$commit" >"$before/commit"
fi
# The same benchmark source on both sides: only the code it measures differs.
cmp -s "$root/bench/StageHintBench.cpp" "$before/src/bench/StageHintBench.cpp" ||
  cp "$root/bench/StageHintBench.cpp" "$before/src/bench/StageHintBench.cpp"

build() {  # source dir, build dir
  [[ -f $2/build.ninja ]] || cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$2" --parallel 6 --target StageHintBench >/dev/null
}
build "$before/src" "$before/build"
build "$root" "$after"

run() {  # label, program
  echo "== $1 | $(uptime)"
  "$2" sets bounded
}
for ((round = 1; round <= rounds; ++round)); do
  run "round $round, before (${commit:0:7})" "$before/build/bench/StageHintBench"
  run "round $round, after (this tree)" "$after/bench/StageHintBench"
done

if ((callgrind)); then
  command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
  count() {  # label, program
    local log
    log=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      --toggle-collect='Brimwell::Gameplay::HintService::Compute*' "$2" sets untimed >/dev/null 2>"$log"
    echo "callgrind $1: $(grep -o 'Collected : [0-9]*' "$log" | grep -o '[0-9]*') instructions computing hints"
    rm -f "$log"
  }
  count "before (${commit:0:7})" "$before/build/bench/StageHintBench"
  count "after (this tree)" "$after/bench/StageHintBench"
fi
