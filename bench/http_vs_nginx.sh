#!/usr/bin/env bash
# Serves one generated resource set on loopback by MicroDepot and by nginx (static files with
# sendfile, holding byte-identical answers), checks a sample of answers for byte identity and
# drives both with wrk on a mix of single images, image lists, headers, maps and sounds.
# Expects the tools built in $BUILD (bench.sh does that). DURATION sets the seconds per run.
# MicroDepot runs twice: with one request thread per core (as nginx runs one worker per core)
# and with its default of 32 request threads; each is compared with nginx.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build/bench}
WORK=$BUILD/http-bench
DURATION=${DURATION:-10}
WRK_THREADS=${WRK_THREADS:-4}
MD_PORT=${MD_PORT:-18800}
MD32_PORT=${MD32_PORT:-18832}
NGINX_PORT=${NGINX_PORT:-18900}

missing=()
command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ] || missing+=(nginx-light)
command -v wrk >/dev/null 2>&1 || missing+=(wrk)
command -v curl >/dev/null 2>&1 || missing+=(curl)
command -v cmp >/dev/null 2>&1 || missing+=(diffutils)
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO=sudo
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  # The package starts a default site on port 80; the benchmark runs its own instance.
  $SUDO systemctl disable --now nginx >/dev/null 2>&1 || $SUDO service nginx stop >/dev/null 2>&1 || true
fi
NGINX=$(command -v nginx || echo /usr/sbin/nginx)

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

wait_port() {
  for _ in $(seq 1 200); do
    curl -s -o /dev/null "http://127.0.0.1:$1/" && return 0
    sleep 0.1
  done
  echo "nothing answers on port $1" >&2
  return 1
}

# One resource set, its answers exported as files, and the URL mix.
rm -rf "$WORK"
mkdir -p "$WORK"
"$BUILD/tools/microdepot-bench-set" "$WORK/set" "$WORK/export" "$WORK/urls.txt"

CORES=$(nproc)
"$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "$MD_PORT" --threads "$CORES" --quiet &
pids+=($!)
"$BUILD/tools/microdepot-serve" --folder "$WORK/set" --port "$MD32_PORT" --threads 32 --quiet &
pids+=($!)

mkdir -p "$WORK/nginx/logs"
cat > "$WORK/nginx/nginx.conf" <<CONF
worker_processes auto;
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
    listen 127.0.0.1:$NGINX_PORT reuseport backlog=4096;
    root $WORK/export;
    location / { }
  }
}
CONF
"$NGINX" -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -g "daemon off;" &
pids+=($!)

wait_port "$MD_PORT"
wait_port "$MD32_PORT"
wait_port "$NGINX_PORT"

# Byte identity of a sample of answers (every 25th URL).
checked=0
while read -r url; do
  curl -sf -o "$WORK/a.bin" "http://127.0.0.1:$MD_PORT$url"
  curl -sf -o "$WORK/b.bin" "http://127.0.0.1:$NGINX_PORT$url"
  if ! cmp -s "$WORK/a.bin" "$WORK/b.bin"; then
    echo "answers differ for $url" >&2
    exit 1
  fi
  checked=$((checked + 1))
done < <(awk 'NR % 25 == 1' "$WORK/urls.txt")
echo "byte identity: $checked answers equal"

ROUNDS=${ROUNDS:-3}
declare -A RPS MBS P99
# One wrk run; prints its line and records the figures under name,connections,round.
run() {  # name port connections round
  local out
  out=$(URLS_FILE="$WORK/urls.txt" wrk -t "$WRK_THREADS" -c "$3" -d "${DURATION}s" --timeout 10s \
        -s "$ROOT/bench/http_mix.lua" "http://127.0.0.1:$2/" | grep '^RESULT')
  local requests duration bytes p99 errors key="$1,$3,$4"
  requests=$(sed -E 's/.*requests=([0-9]+).*/\1/' <<<"$out")
  duration=$(sed -E 's/.*duration_us=([0-9]+).*/\1/' <<<"$out")
  bytes=$(sed -E 's/.*bytes=([0-9]+).*/\1/' <<<"$out")
  p99=$(sed -E 's/.*p99_us=([0-9]+).*/\1/' <<<"$out")
  errors=$(sed -E 's/.*errors=([0-9]+).*/\1/' <<<"$out")
  RPS[$key]=$(awk -v r="$requests" -v d="$duration" 'BEGIN { printf "%.0f", r / (d / 1e6) }')
  MBS[$key]=$(awk -v b="$bytes" -v d="$duration" 'BEGIN { printf "%.1f", b / 1048576 / (d / 1e6) }')
  P99[$key]=$(awk -v p="$p99" 'BEGIN { printf "%.2f", p / 1000 }')
  printf '  %-13s c=%-4s round %s %10s req/s %9s MB/s  p99 %8s ms  errors %s\n' "$1" "$3" "$4" "${RPS[$key]}" \
    "${MBS[$key]}" "${P99[$key]}" "$errors"
}
# The median round of a name and connection count: "req/s MB/s p99".
median() {  # name connections
  for r in $(seq 1 "$ROUNDS"); do echo "${RPS[$1,$2,$r]} ${MBS[$1,$2,$r]} ${P99[$1,$2,$r]}"; done |
    sort -n | awk -v n="$ROUNDS" 'NR == int((n + 1) / 2)'
}

# The machine is shared, so the servers take turns, round after round.
echo "MicroDepot with $CORES request threads, nginx with $CORES workers, MicroDepot-32 with its default"
echo "of 32 request threads; $ROUNDS rounds of ${DURATION}s each"
for c in 32 256; do
  for r in $(seq 1 "$ROUNDS"); do
    run MicroDepot "$MD_PORT" "$c" "$r"
    run nginx "$NGINX_PORT" "$c" "$r"
    run MicroDepot-32 "$MD32_PORT" "$c" "$r"
  done
done

echo
echo "Medians (requests/s, MB/s, p99 ms); ratio = MicroDepot / nginx in requests/s"
printf '%-6s %-30s %-30s %-30s %7s %8s\n' conns MicroDepot nginx MicroDepot-32 ratio ratio-32
for c in 32 256; do
  md=$(median MicroDepot "$c")
  ng=$(median nginx "$c")
  md32=$(median MicroDepot-32 "$c")
  ratio=$(awk -v a="${md%% *}" -v b="${ng%% *}" 'BEGIN { printf "%.2f", a / b }')
  ratio32=$(awk -v a="${md32%% *}" -v b="${ng%% *}" 'BEGIN { printf "%.2f", a / b }')
  printf '%-6s %-30s %-30s %-30s %7s %8s\n' "$c" "$md" "$ng" "$md32" "$ratio" "$ratio32"
done
