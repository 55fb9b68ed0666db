#!/usr/bin/env bash
# Installs what is missing, builds the suite (Release) and starts a program.
#   ./run.sh                 MicroDepot on the sample client (also: ./run.sh MicroDepot [ARGS])
#   ./run.sh PROGRAM [ARGS]  one of the programs that the build made; ARGS pass to it
#   ./run.sh --help          the programs, the tools and the commands of the README
# Programs run in a working folder of their own, never in the checkout: MicroDepot in
# sample-client/, the others in run/PROGRAM/ (both are outside version control).
set -euo pipefail
cd "$(dirname "$0")"
TOP=$(pwd)
BUILD=build/release
source scripts/sample-client.bash

usage() {
  cat <<'TEXT'
usage: ./run.sh [PROGRAM [ARGS...]]
       ./run.sh --help

Builds the suite (Release, in build/release) after installing what is missing, then starts
PROGRAM (default: MicroDepot) with ARGS, in its own working folder:
  MicroDepot        sample-client/ (a sample game-client folder, written once)
  UiForge           run/UiForge/, on the sample client's designer library set (renewed
                    when make-sample-client is newer; MicroDepot's settings and lists are kept)
  other programs    run/PROGRAM/
Programs: LaunchSmith, LaunchSmithCocos, MicroDepot, UiForge (those that are built).
Tools (build/release/tools/): make-sample-client, make-sample-update-site,
make-sample-sdk-params, microdepot-serve, microdepot-bench-set, wclient-url, encoding-rates,
processor-backing (how many processors really run at once: the HTTP benchmark's check of the
machine); each takes --help.

Commands of the README:
  ./run.sh                      build and start MicroDepot on the sample client
  ./test.sh                     build with sanitizers and run every test
  ./bench.sh                    build Release and run the benchmarks
  ./fuzz.sh [SECONDS]           build the fuzz targets (clang) and run each for SECONDS
  build/release/tools/microdepot-serve --folder sample-client
                                MicroDepot's service without a window
TEXT
}

if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  usage
  exit 0
fi

./scripts/install-deps.sh
./scripts/configure-if-needed.sh "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF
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
    echo "No program named '$want' was built (./run.sh --help lists what there is)." >&2
    exit 1
  fi
  exit 0
fi
shift || true

if [[ "$want" == MicroDepot ]]; then
  # MicroDepot works from its working folder (Config.ini and the resource lists): give it the
  # sample client folder, written once. Without a display it runs offscreen and prints its log.
  sample_client_for_microdepot "$BUILD/tools/make-sample-client" sample-client
  workdir=sample-client
elif [[ "$want" == UiForge ]]; then
  # UiForge reads GUI_Config.ini and JpkList.txt from its working folder: those of the sample
  # client's designer library set, copied once (the settings window saves into the copy). A newer
  # tool renews the designer's part of the sample client and keeps what the operator saved there.
  # Without a display the designer window opens by itself, offscreen.
  sample_client_for_designer "$BUILD/tools/make-sample-client" sample-client
  workdir=run/UiForge
  mkdir -p "$workdir"
  for f in GUI_Config.ini JpkList.txt; do
    [[ -f "$workdir/$f" ]] || cp -p "sample-client/UiForge/$f" "$workdir/$f"
  done
else
  workdir=run/$want
  mkdir -p "$workdir"
  # The table tool ("集成表格数据") starts on the sample server data, copied once.
  if [[ "$want" == LaunchSmith && ! -e "$workdir/sample-server-data" ]]; then
    cp -R samples/server-data "$workdir/sample-server-data"
  fi
fi
cd "$workdir"
exec "$TOP/$BUILD/$want" "$@"
