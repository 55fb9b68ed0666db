#!/usr/bin/env bash
# Configures a build tree with CMake unless it is already configured with these settings:
#   scripts/configure-if-needed.sh BUILD_DIR -DNAME=VALUE...
# A configured tree needs no second configure: its build.ninja re-runs CMake by itself when a
# CMakeLists.txt or a CMake script changed, or when a source folder gained or lost files.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift

configured() {
  local cache="$build/CMakeCache.txt"
  [[ -f "$build/build.ninja" && -f "$cache" ]] || return 1
  grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache" || return 1
  grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$PWD" "$cache" || return 1
  local option name value
  for option in "$@"; do
    option=${option#-D}
    name=${option%%=*}
    value=${option#*=}
    grep -qE "^${name}:[A-Z]+=${value}\$" "$cache" || return 1
  done
}

if ! configured "$@"; then
  cmake -S . -B "$build" -G Ninja "$@" >/dev/null
fi
