#!/usr/bin/env bash
# What MicroDepot spends on a connection that never sends a byte: the server runs under
# callgrind twice, once with no client and once while COUNT such connections are opened from
# 127.0.0.2 and closed by the server (refused over the per-address cap, or at the first-request
# deadline). The difference of the two instruction totals, divided by COUNT, is the cost of
# one connection on the accept path (with the loop's sweeps while they wait, so compare builds
# at the same COUNT); it does not depend on what else the machine is doing,
# unlike the wall-clock figures of hostile_clients.sh.
# Expects the tools built in $BUILD (bench.sh does that).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=$BUILD/accept-cost
COUNT=${COUNT:-3000}

source "$ROOT/bench/ports.bash"

need_commands valgrind:valgrind ss:iproute2 python3:python3
trap stop_started EXIT

make_bench_set "$WORK"

instructions() {  # connections
  local port server out=$WORK/callgrind.$1
  port=$(free_port)
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "$port" --quiet 2>"$WORK/valgrind.$1.log" &
  server=$!
  pids+=($server)
  wait_own_port "$port" "$server"
  if (($1 > 0)); then
    python3 "$ROOT/bench/hostile_clients.py" once --port "$port" --source 127.0.0.2 --count "$1" --seconds 120 \
      > "$WORK/once.$1.out"
    grep -q 'still_open=0' "$WORK/once.$1.out" || { echo "the server left connections open: $(cat "$WORK/once.$1.out")" >&2; exit 1; }
  fi
  kill -TERM "$server"
  wait "$server" || true
  awk '/^totals:/ { print $2 }' "$out"
}

base=$(instructions 0)
loaded=$(instructions "$COUNT")
echo "instructions: $base without clients, $loaded with $COUNT idle connections;" \
  "$(( (loaded - base) / COUNT )) per connection"
