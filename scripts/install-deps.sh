#!/usr/bin/env bash
# Installs the Debian 12 packages Moravel builds, runs and tests with.
# Idempotent: when everything is present it returns at once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-svg-dev libqt6svg6 libqt6sql6-sqlite qt6-l10n-tools qt6-translations-l10n qt6-tools-dev qt6-tools-dev-tools
  libplist-dev libsqlite3-dev libssl-dev libminizip-dev zlib1g-dev libraw-dev
  libopencv-dev opencv-data libexiv2-dev
  libgtest-dev libgmock-dev googletest
  xvfb xauth zip
  fonts-inter fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=120 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=120 install -y -qq --no-install-recommends "${missing[@]}"
