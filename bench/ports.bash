# Port helpers of the comparison scripts (sourced).

# A TCP port on which nothing listens now.
free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if [[ -z $(ss -Htln "sport = :$port") ]]; then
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
