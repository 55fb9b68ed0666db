#!/usr/bin/env bash
# Serves one generated resource set on loopback by MicroDepot and by nginx (static files with
# sendfile, holding byte-identical answers), checks a sample of answers for byte identity and
# drives both with wrk on two mixes:
#   large: single images, image lists, headers, maps and sounds (55 KB per answer on average);
#   small: single images under 2 KB, library headers and refused index-table requests.
# Two placements (PLACEMENT=pinned|shared|both, default both):
#   pinned: the servers run on their own processors and the load generator on the others, so that
#     what is measured is what the servers can answer, not how fast the load generator can ask: the
#     servers get 3 of every 8 processors (SERVER_CPU_COUNT, at least 1), wrk the rest with one
#     thread each;
#   shared: as operators run them, both servers unpinned on their defaults (MicroDepot one request
#     thread per processor, nginx "worker_processes auto") and wrk with WRK_SHARED_THREADS (4)
#     threads on the same processors.
# Expects the tools built in $BUILD (bench.sh does that). DURATION sets the seconds per run,
# ROUNDS the rounds per mix and connection count; MD_THREADS="3 6" adds MicroDepot runs with
# those request-thread counts beside its default (one per processor it may run on).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=$BUILD/http-bench
DURATION=${DURATION:-8}
ROUNDS=${ROUNDS:-3}
MD_THREADS=${MD_THREADS:-}
CONNECTIONS=${CONNECTIONS:-32 256}
MIXES=${MIXES:-large small}
PLACEMENT=${PLACEMENT:-both}
WRK_SHARED_THREADS=${WRK_SHARED_THREADS:-4}
case $PLACEMENT in
  pinned | shared) PLACEMENTS=$PLACEMENT ;;
  both) PLACEMENTS="pinned shared" ;;
  *) echo "PLACEMENT must be pinned, shared or both" >&2; exit 2 ;;
esac

source "$ROOT/bench/ports.bash"

missing=()
command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ] || missing+=(nginx-light)
command -v wrk >/dev/null 2>&1 || missing+=(wrk)
command -v curl >/dev/null 2>&1 || missing+=(curl)
command -v cmp >/dev/null 2>&1 || missing+=(diffutils)
command -v ss >/dev/null 2>&1 || missing+=(iproute2)
command -v taskset >/dev/null 2>&1 || missing+=(util-linux)
if ((${#missing[@]})); then
  install_packages "${missing[@]}"
  # The package starts a default site on port 80; the benchmark runs its own instance.
  $SUDO systemctl disable --now nginx >/dev/null 2>&1 || $SUDO service nginx stop >/dev/null 2>&1 || true
fi
NGINX=$(command -v nginx || echo /usr/sbin/nginx)
trap stop_started EXIT

# One resource set, its answers exported as files, and the two URL mixes.
rm -rf "$WORK"
mkdir -p "$WORK"
"$BUILD/tools/microdepot-bench-set" "$WORK/set" "$WORK/export" "$WORK/urls-large.txt" "$WORK/urls-small.txt"

# The processors this script may use, split between the servers and the load generator.
cpus=()
IFS=, read -ra ranges <<<"$(awk '/^Cpus_allowed_list/ { print $2 }' /proc/self/status)"
for range in "${ranges[@]}"; do
  if [[ $range == *-* ]]; then cpus+=($(seq "${range%-*}" "${range#*-}")); else cpus+=("$range"); fi
done
CORES=${#cpus[@]}
SERVER_CPU_COUNT=${SERVER_CPU_COUNT:-$(( (CORES * 3 + 7) / 8 ))}
((SERVER_CPU_COUNT >= 1)) || SERVER_CPU_COUNT=1
if ((CORES > SERVER_CPU_COUNT)); then
  SERVER_CPUS=$(IFS=,; echo "${cpus[*]:0:SERVER_CPU_COUNT}")
  CLIENT_CPUS=$(IFS=,; echo "${cpus[*]:SERVER_CPU_COUNT}")
  WRK_THREADS=${WRK_THREADS:-$((CORES - SERVER_CPU_COUNT))}
else # one processor: everything shares it
  SERVER_CPUS=${cpus[0]}
  CLIENT_CPUS=${cpus[0]}
  WRK_THREADS=${WRK_THREADS:-1}
fi
declare -A PORT
names=(MicroDepot nginx)
for t in $MD_THREADS; do names+=("MicroDepot-$t"); done

# Starts both servers for a placement on fresh ports: pinned to SERVER_CPUS, or unpinned.
start_servers() {  # placement
  local pin=() workers=auto t
  if [[ $1 == pinned ]]; then
    pin=(taskset -c "$SERVER_CPUS")
    workers=$SERVER_CPU_COUNT
  fi
  PORT[MicroDepot]=$(free_port)
  "${pin[@]}" "$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "${PORT[MicroDepot]}" --quiet &
  pids+=($!)
  wait_own_port "${PORT[MicroDepot]}" "$!"
  for t in $MD_THREADS; do
    PORT[MicroDepot-$t]=$(free_port)
    "${pin[@]}" "$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "${PORT[MicroDepot-$t]}" \
      --threads "$t" --quiet &
    pids+=($!)
    wait_own_port "${PORT[MicroDepot-$t]}" "$!"
  done

  PORT[nginx]=$(free_port)
  mkdir -p "$WORK/nginx/logs"
  cat > "$WORK/nginx/nginx.conf" <<CONF
worker_processes $workers;
user root root;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log warn;
events { worker_connections 8192; multi_accept on; }
http {
  types { }
  default_type application/octet-stream;
  access_log off;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_timeout 65;
  keepalive_requests 100000000;
  open_file_cache max=200000 inactive=120s;
  open_file_cache_valid 120s;
  open_file_cache_min_uses 1;
  open_file_cache_errors on;
  server {
    listen 127.0.0.1:${PORT[nginx]} reuseport backlog=4096;
    root $WORK/export;
    location / { }
    # Index-table keys that had their table: the service's fixed refusal.
    location ~ /check-indexes\$ { return 403 "Access denied"; }
  }
}
CONF
  "${pin[@]}" "$NGINX" -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -g "daemon off;" &
  pids+=($!)
  wait_own_port "${PORT[nginx]}" "$!"
}

stop_servers() {
  stop_started
  pids=()
}

# Index-table keys: the first request of each key is granted, later ones refused for five
# minutes. Each key's grant is spent on every MicroDepot before the small mix is compared or
# measured, so that its index-table requests are the refusals that nginx holds.
prime_index_keys() {
  local name url args
  for name in "${names[@]}"; do
    [[ $name == nginx ]] && continue
    args=()
    while read -r url; do
      args+=(-o /dev/null "http://127.0.0.1:${PORT[$name]}$url")
    done < <(sort -u "$WORK/urls-small.txt" | grep 'check-indexes$')
    curl -s "${args[@]}"
  done
}

start_servers "${PLACEMENTS%% *}"

# Byte identity (status and body) of a sample of answers of each mix: one curl per server
# fetches the whole sample, each answer into a file of its own.
for mix in $MIXES; do
  [[ $mix == small ]] && prime_index_keys
  awk 'NR % 20 == 1' "$WORK/urls-$mix.txt" > "$WORK/sample.txt"
  for name in "${names[@]}"; do
    rm -rf "$WORK/answers-$name"
    mkdir -p "$WORK/answers-$name"
    args=()
    n=0
    while read -r url; do
      n=$((n + 1))
      args+=(-o "$WORK/answers-$name/$n" "http://127.0.0.1:${PORT[$name]}$url")
    done < "$WORK/sample.txt"
    curl -s -w '%{http_code}\n' "${args[@]}" > "$WORK/answers-$name/status"
  done
  checked=$(wc -l < "$WORK/sample.txt")
  for name in "${names[@]}"; do
    if ! diff -rq "$WORK/answers-$name" "$WORK/answers-nginx" >/dev/null; then
      echo "answers of $name and nginx differ ($mix mix):" >&2
      diff -rq "$WORK/answers-$name" "$WORK/answers-nginx" >&2 || true
      exit 1
    fi
  done
  echo "byte identity, $mix mix: $checked answers equal (status and body)"
done

declare -A RPS MBS P99
# One wrk run; prints its line and records the figures under name,mix,connections,round.
run() {  # name mix connections round
  local out port=${PORT[$1]}
  [[ $2 == small ]] && prime_index_keys
  out=$(URLS_FILE="$WORK/urls-$2.txt" "${CLIENT_PIN[@]}" wrk -t "$CLIENT_THREADS" -c "$3" -d "${DURATION}s" --timeout 10s \
        -s "$ROOT/bench/http_mix.lua" "http://127.0.0.1:$port/" | grep '^RESULT')
  local requests duration bytes p99 errors refused key="$PLACE,$1,$2,$3,$4"
  requests=$(sed -E 's/.*requests=([0-9]+).*/\1/' <<<"$out")
  duration=$(sed -E 's/.*duration_us=([0-9]+).*/\1/' <<<"$out")
  bytes=$(sed -E 's/.*bytes=([0-9]+).*/\1/' <<<"$out")
  p99=$(sed -E 's/.*p99_us=([0-9]+).*/\1/' <<<"$out")
  errors=$(sed -E 's/.*errors=([0-9]+).*/\1/' <<<"$out")
  refused=$(sed -E 's/.*status4xx=([0-9]+).*/\1/' <<<"$out")
  RPS[$key]=$(awk -v r="$requests" -v d="$duration" 'BEGIN { printf "%.0f", r / (d / 1e6) }')
  MBS[$key]=$(awk -v b="$bytes" -v d="$duration" 'BEGIN { printf "%.1f", b / 1048576 / (d / 1e6) }')
  P99[$key]=$(awk -v p="$p99" 'BEGIN { printf "%.2f", p / 1000 }')
  printf '  %-6s %-14s %-5s c=%-4s round %s %10s req/s %9s MB/s  p99 %8s ms  errors %s  4xx %s\n' "$PLACE" "$1" "$2" "$3" "$4" \
    "${RPS[$key]}" "${MBS[$key]}" "${P99[$key]}" "$errors" "$refused"
}
# The median of each figure over the rounds, each on its own: "req/s MB/s p99".
median_of() {  # values...
  printf '%s\n' "$@" | sort -g | awk -v n="$#" 'NR == int((n + 1) / 2)'
}
median() {  # placement name mix connections
  local r rps=() mbs=() p99=()
  for r in $(seq 1 "$ROUNDS"); do
    rps+=("${RPS[$1,$2,$3,$4,$r]}")
    mbs+=("${MBS[$1,$2,$3,$4,$r]}")
    p99+=("${P99[$1,$2,$3,$4,$r]}")
  done
  echo "$(median_of "${rps[@]}") $(median_of "${mbs[@]}") $(median_of "${p99[@]}")"
}

# Whether the processors really run at once: on a shared or virtual machine a busy processor past
# what the host backs, or one that other work needs, stalls for milliseconds, and those stalls
# land on whichever server keeps its processors busiest. A quiet machine loses well under 1%.
processor_stalls() {
  local out
  out=$("$BUILD/tools/processor-backing" --ms 300)
  echo "time lost in stalls with 1 to $CORES processors busy (%): $(awk '/busy:/ { printf "%s ", $3 }' <<<"$out")"
}
echo "$CORES cores, load average before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
processor_stalls
echo "$ROUNDS rounds of ${DURATION}s; the servers take turns within each round (the machine is shared)"
first=1
for PLACE in $PLACEMENTS; do
  ((first)) || start_servers "$PLACE"
  first=0
  if [[ $PLACE == pinned ]]; then
    CLIENT_PIN=(taskset -c "$CLIENT_CPUS")
    CLIENT_THREADS=$WRK_THREADS
    echo "pinned: servers on processors $SERVER_CPUS (MicroDepot with its default request threads, nginx with" \
      "$SERVER_CPU_COUNT workers); wrk with $WRK_THREADS threads on processors $CLIENT_CPUS"
  else
    CLIENT_PIN=()
    CLIENT_THREADS=$WRK_SHARED_THREADS
    echo "shared: servers unpinned on their defaults (MicroDepot one request thread per processor, nginx" \
      "worker_processes auto); wrk with $WRK_SHARED_THREADS threads on the same processors"
  fi
  for mix in $MIXES; do
    for c in $CONNECTIONS; do
      for r in $(seq 1 "$ROUNDS"); do
        for name in "${names[@]}"; do run "$name" "$mix" "$c" "$r"; done
      done
    done
  done
  stop_servers
done
echo "load average after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
processor_stalls

echo
echo "Medians (requests/s, MB/s, p99 ms); ratio = server / nginx in requests/s"
for mix in $MIXES; do
  for c in $CONNECTIONS; do
    for PLACE in $PLACEMENTS; do
      ng=$(median "$PLACE" nginx "$mix" "$c")
      for name in "${names[@]}"; do
        [[ $name == nginx ]] && continue
        md=$(median "$PLACE" "$name" "$mix" "$c")
        ratio=$(awk -v a="${md%% *}" -v b="${ng%% *}" 'BEGIN { printf "%.2f", a / b }')
        printf '%-6s %-5s c=%-4s %-14s %-26s nginx %-26s ratio %s  p99 %s ms vs %s ms\n' "$PLACE" "$mix" "$c" \
          "$name" "$md" "$ng" "$ratio" "${md##* }" "${ng##* }"
      done
    done
  done
done
