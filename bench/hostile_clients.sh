#!/usr/bin/env bash
# MicroDepot under hostile clients, on loopback only and bounded in time. One server; wrk from
# 127.0.0.1 measures the small-answer mix (see http_vs_nginx.sh) while, in turn:
#   unloaded: nothing else;
#   idle:     20,000 connections from 127.0.0.2 that never send a byte, opened again in waves;
#   slow:     2,000 slow clients (one byte per second) from 127.0.1.1-8, plus a flood of malformed
#             requests from 127.0.0.4.
# Prints requests/s and p99 of each phase, the p99 ratio to the unloaded one, and the server's
# largest resident memory and descriptor count in each phase.
# Expects the tools built in $BUILD (bench.sh does that). DURATION sets the seconds per phase.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=$BUILD/hostile-bench
DURATION=${DURATION:-10}
WRK_THREADS=${WRK_THREADS:-2}
WRK_CONNECTIONS=${WRK_CONNECTIONS:-32}
IDLE_COUNT=${IDLE_COUNT:-20000}
SLOW_COUNT=${SLOW_COUNT:-2000}

source "$ROOT/bench/ports.bash"

need_commands wrk:wrk curl:curl ss:iproute2 python3:python3
trap stop_started EXIT

make_bench_set "$WORK"
PORT=$(free_port)
"$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "$PORT" --quiet &
SERVER=$!
pids+=($SERVER)
wait_own_port "$PORT" "$SERVER"
# Refused index-table requests, as in the comparison: spend each key's grant first.
sort -u "$WORK/urls-small.txt" | grep 'check-indexes$' | while read -r url; do
  curl -s -o /dev/null "http://127.0.0.1:$PORT$url"
done

# Largest resident memory (kB) and descriptor count of the server while a phase runs.
sample() {  # seconds
  local rss=0 fds=0 r f
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    r=$(awk '/^VmRSS/ { print $2 }' "/proc/$SERVER/status" 2>/dev/null || echo 0)
    f=$(find "/proc/$SERVER/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    ((r > rss)) && rss=$r
    ((f > fds)) && fds=$f
    sleep 0.5
  done
  echo "$rss $fds"
}

declare -A RPS P99 MEM FDS
measure() {  # phase
  local out requests duration p99 errors
  sample "$DURATION" > "$WORK/sample" &
  local sampler=$!
  out=$(URLS_FILE="$WORK/urls-small.txt" wrk -t "$WRK_THREADS" -c "$WRK_CONNECTIONS" -d "${DURATION}s" --timeout 10s \
        -s "$ROOT/bench/http_mix.lua" "http://127.0.0.1:$PORT/" | grep '^RESULT')
  wait "$sampler"
  read -r MEM[$1] FDS[$1] < "$WORK/sample"
  requests=$(sed -E 's/.*requests=([0-9]+).*/\1/' <<<"$out")
  duration=$(sed -E 's/.*duration_us=([0-9]+).*/\1/' <<<"$out")
  p99=$(sed -E 's/.*p99_us=([0-9]+).*/\1/' <<<"$out")
  errors=$(sed -E 's/.*errors=([0-9]+).*/\1/' <<<"$out")
  RPS[$1]=$(awk -v r="$requests" -v d="$duration" 'BEGIN { printf "%.0f", r / (d / 1e6) }')
  P99[$1]=$(awk -v p="$p99" 'BEGIN { printf "%.2f", p / 1000 }')
  printf '  %-9s %9s req/s  p99 %7s ms  socket errors %s  server: max RSS %s kB, max descriptors %s\n' "$1" \
    "${RPS[$1]}" "${P99[$1]}" "$errors" "${MEM[$1]}" "${FDS[$1]}"
}

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); phases of ${DURATION}s;" \
  "wrk -t$WRK_THREADS -c$WRK_CONNECTIONS from 127.0.0.1 on the small mix"
measure unloaded

# The attackers start a little before wrk and end a little after it.
python3 "$ROOT/bench/hostile_clients.py" idle --port "$PORT" --source 127.0.0.2 --count "$IDLE_COUNT" \
  --seconds $((DURATION + 6)) > "$WORK/idle.out" &
attacker=$!
sleep 4
measure idle
wait "$attacker"
echo "    idle attacker: $(sed 's/^RESULT //' "$WORK/idle.out")"
sleep 2

python3 "$ROOT/bench/hostile_clients.py" slow --port "$PORT" \
  --sources 127.0.1.1,127.0.1.2,127.0.1.3,127.0.1.4,127.0.1.5,127.0.1.6,127.0.1.7,127.0.1.8 \
  --count "$SLOW_COUNT" --seconds $((DURATION + 4)) > "$WORK/slow.out" &
slow=$!
python3 "$ROOT/bench/hostile_clients.py" junk --port "$PORT" --source 127.0.0.4 --connections 4 \
  --seconds $((DURATION + 4)) > "$WORK/junk.out" &
junk=$!
sleep 2
measure slow+junk
wait "$slow" "$junk"
echo "    slow clients: $(sed 's/^RESULT //' "$WORK/slow.out"); malformed flood: $(sed 's/^RESULT //' "$WORK/junk.out")"

echo
for phase in idle slow+junk; do
  printf 'p99 under %-9s %6s ms vs %6s ms unloaded: %sx; requests/s %sx\n' "$phase" "${P99[$phase]}" \
    "${P99[unloaded]}" "$(awk -v a="${P99[$phase]}" -v b="${P99[unloaded]}" 'BEGIN { printf "%.2f", a / b }')" \
    "$(awk -v a="${RPS[$phase]}" -v b="${RPS[unloaded]}" 'BEGIN { printf "%.2f", a / b }')"
done
