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

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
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
