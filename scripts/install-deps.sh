#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run.
# Asks dpkg first, so a machine that has everything never touches the network.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
  libcrypto++-dev zlib1g-dev libzip-dev nlohmann-json3-dev libboost-dev
  libcurl4-openssl-dev libfreexl-dev libfreetype-dev xfonts-wqy libpng-dev libdeflate-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth curl python3
  python3-xlwt
  clang-format
  libcli11-dev clang libclang-rt-14-dev
)

# One dpkg-query for all packages (one call each costs seconds on a busy machine); a package it
# does not know is simply absent from its answer.
declare -A installed=()
while IFS=$'\t' read -r name status; do
  [[ "$status" == "install ok installed" ]] && installed[$name]=1
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
