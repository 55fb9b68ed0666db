#!/usr/bin/env bash
# Builds the benchmarks (Release) into build/bench, runs every bench_* program, then every
# comparison script bench/*.sh.
# Extra arguments go to each program (e.g. --benchmark_min_time=0.01).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build/bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON -DBUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
shopt -s nullglob
for program in "$BUILD"/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
# Comparison scripts that run a peer beside us (they take no benchmark arguments).
for script in bench/*.sh; do
  echo "== $(basename "$script")"
  BUILD="$PWD/$BUILD" "$script"
done
