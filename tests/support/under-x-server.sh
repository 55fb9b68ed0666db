#!/usr/bin/env bash
# Runs a command on a private X server of the given size (Xvfb, no window manager), so that a test
# meets the fonts and frames of a real display rather than the offscreen platform's.
#   under-x-server.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -euo pipefail
size=$1
shift
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/x-server.lsan-suppressions${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$@"
