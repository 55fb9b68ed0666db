#!/usr/bin/env bash
# Installs what is missing, builds the suite (Release) and starts a program.
#   ./run.sh                 MicroDepot on the sample client (also: ./run.sh MicroDepot)
#   ./run.sh PROGRAM [ARGS]  one of the programs that the build made
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

programs=()
for p in LaunchSmith LaunchSmithCocos MicroDepot UiForge; do
  [[ -x "$BUILD/$p" ]] && programs+=("$p")
done

want=${1:-MicroDepot}
if [[ ! -x "$BUILD/$want" ]]; then
  echo "Built. Programs available: ${programs[*]:-(none yet)}"
  echo "Tools: $(ls "$BUILD/tools" 2>/dev/null | tr '\n' ' ')"
  if [[ $# -gt 0 ]]; then
    echo "No program named '$want' was built." >&2
    exit 1
  fi
  exit 0
fi
if [[ "$want" == MicroDepot && $# -le 1 ]]; then
  # MicroDepot works from its working folder (Config.ini and the resource lists): give it the
  # sample client folder, written once. Without a display it runs offscreen and prints its log.
  [[ -f sample-client/Config.ini ]] || "$BUILD/tools/make-sample-client" sample-client
  cd sample-client
  exec "../$BUILD/$want"
fi
if [[ "$want" == LaunchSmith ]]; then
  # LaunchSmith keeps its files (Config.ini, Opt.txt, the list file, Login.ico) in its working folder.
  mkdir -p launchsmith-work
  cd launchsmith-work
  exec "../$BUILD/$want"
fi
shift || true
exec "$BUILD/$want" "$@"
