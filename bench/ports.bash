# Helpers of the comparison scripts (sourced): packages, started processes, ports.

# Installs the Debian packages named; sets SUDO for the caller's further root commands.
install_packages() {
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; fi
  echo "Installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "$@"
}

# Installs the packages of the commands missing; each argument is COMMAND:PACKAGE.
need_commands() {
  local missing=() pair
  for pair in "$@"; do
    command -v "${pair%%:*}" >/dev/null 2>&1 || missing+=("${pair#*:}")
  done
  if ((${#missing[@]})); then
    install_packages "${missing[@]}"
  fi
}

# A fresh WORK folder holding the benchmark's client set and its URL lists (large and small).
make_bench_set() {  # work
  rm -rf "$1"
  mkdir -p "$1"
  "$BUILD/tools/microdepot-bench-set" "$1/set" "$1/export" "$1/urls-large.txt" "$1/urls-small.txt" >/dev/null
}

# The processes a script starts go into pids; stop_started (its EXIT trap) ends and reaps them.
pids=()
stop_started() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# A TCP port on which nothing listens and no connection is bound now, chosen outside the kernel's
# ip_local_port_range: a port from that range can be taken at any moment as the local port of some
# client connection on the machine, and the server's bind() then fails.
free_port() {
  local lo=32768 hi=60999 port
  read -r lo hi </proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || true
  # Candidates: 10000 up to the range, and above it up to 65535.
  local below=$((lo > 10000 ? lo - 10000 : 0)) above=$((hi < 65535 ? 65535 - hi : 0))
  if ((below + above == 0)); then
    echo "no port outside ip_local_port_range ($lo-$hi)" >&2
    return 1
  fi
  for _ in $(seq 1 200); do
    port=$(((RANDOM * 32768 + RANDOM) % (below + above)))
    if ((port < below)); then port=$((10000 + port)); else port=$((hi + 1 + port - below)); fi
    if [[ -z $(ss -Htan "sport = :$port") ]]; then
      echo "$port"
      return 0
    fi
  done
  echo "no free port found" >&2
  return 1
}

# Waits until process PID (or a child of it) listens on PORT; fails when another process holds
# the port or PID ends first, so that a benchmark never measures a stranger.
wait_own_port() {  # port pid
  local line
  for _ in $(seq 1 300); do
    kill -0 "$2" 2>/dev/null || { echo "the server for port $1 ended" >&2; return 1; }
    line=$(ss -Htlnp "sport = :$1")
    # A listener whose owner ss has not found yet is looked at again.
    if [[ $line == *pid=* ]]; then
      if grep -q "pid=$2," <<<"$line"; then return 0; fi
      echo "port $1 is held by another process: $line" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "nothing listens on port $1" >&2
  return 1
}
