#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) in build/fuzz and runs each for
# SECONDS (default 60) on a corpus grown from the seeds. An input that makes a target fail is
# copied to tests/corpus/<target>/, which ./test.sh replays from then on; a target whose source
# says "// fuzz-findings: system library" fails inside a library of the system, not in this code,
# and its inputs go to tests/fuzz-findings/<target>/, which is kept but not replayed.
# A target whose source says "// fuzz-leak-check: off" runs with leak detection off (a library's
# small leak would otherwise end every run before it finds a memory fault).
#   [FUZZ_PARALLEL=N] ./fuzz.sh [SECONDS] [TARGET...]
#   ./fuzz.sh --build-only [TARGET...]   builds the targets (all by default) with clang and runs none (.ci/run)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_ONLY=0
if [[ "${1:-}" == "--build-only" ]]; then
  BUILD_ONLY=1
  shift
fi
# SECONDS is the first argument when it is a number; the rest name targets.
SECONDS_EACH=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  SECONDS_EACH=$1
  shift
fi
BUILD=build/fuzz
JOBS=${FUZZ_JOBS:-4}

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_FUZZ=ON -DBUILD_TESTS=OFF >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    case "$name" in fuzz_input | seeds | designer_engine | replay_main | write_seeds) continue ;; esac
    targets+=("$name")
  done
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz-seeds $(printf 'fuzz_%s ' "${targets[@]}")
if ((BUILD_ONLY)); then
  echo "Built ${#targets[@]} fuzz targets in $BUILD"
  exit 0
fi

"$BUILD/fuzz/fuzz-seeds" "$BUILD/seeds"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# FUZZ_PARALLEL=N runs N targets at a time (each still for SECONDS of wall time).
PARALLEL=${FUZZ_PARALLEL:-1}

run_target() {
  local t=$1 status=0
  local corpus="$BUILD/corpus/$t" crashes="$BUILD/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  # A target may state its input size cap ("// fuzz-max-len: N"); without one libFuzzer takes the
  # largest corpus file, and a stored stream of a megabyte would slow every mutation.
  local cap
  cap=$(grep -o 'fuzz-max-len: *[0-9]*' "fuzz/$t.cpp" | grep -o '[0-9]*$' || true)
  local dirs=("$corpus" "$BUILD/seeds/$t")
  if [[ -d "tests/corpus/$t" ]]; then dirs+=("tests/corpus/$t"); fi
  local asan=$ASAN_OPTIONS
  if grep -q '^// fuzz-leak-check: off' "fuzz/$t.cpp"; then asan="$asan:detect_leaks=0"; fi
  ASAN_OPTIONS=$asan "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 ${cap:+-max_len=$cap} \
    -artifact_prefix="$crashes/" -print_final_stats=1 "${dirs[@]}" >"$BUILD/$t.log" 2>&1 || status=$?
  echo "$status" >"$BUILD/$t.status"
}

for t in "${targets[@]}"; do
  rm -f "$BUILD/$t.status"
  while (($(jobs -rp | wc -l) >= PARALLEL)); do wait -n || true; done
  run_target "$t" &
done
wait

failed=()
printf '%-18s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
  log="$BUILD/$t.log"
  status=$(cat "$BUILD/$t.status" 2>/dev/null || echo 1)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if ((status != 0)); then
    keep="tests/corpus/$t"
    if grep -q '^// fuzz-findings: system library' "fuzz/$t.cpp"; then keep="tests/fuzz-findings/$t"; fi
    mkdir -p "$keep"
    for f in "$BUILD/crashes/$t"/*; do
      [[ -f "$f" ]] && cp "$f" "$keep/$(basename "$f")"
    done
    failed+=("$t")
    printf '%-18s %12s  %s\n' "$t" "$runs" "FAILED (see $log; input copied to $keep/)"
  else
    printf '%-18s %12s  %s\n' "$t" "$runs" "ok"
  fi
done
if ((${#failed[@]} > 0)); then
  echo "Failing targets: ${failed[*]}" >&2
  exit 1
fi
