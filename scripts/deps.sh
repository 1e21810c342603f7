#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ralvane need,
# skipping every package that is already installed. Usage: deps.sh [build|test]
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev)
# The figures' text: DejaVu Sans, measured with FreeType, its file found through fontconfig.
packages+=(fonts-dejavu-core libfreetype-dev libfontconfig-dev)
if [ "${1:-build}" = test ]; then
  packages+=(clang libclang-rt-14-dev libxml2-utils librsvg2-bin xvfb xauth x11-utils)
  # The fuzz target of the SVG writer parses its output with libxml2.
  packages+=(libxml2-dev)
  # The figure tests draw the exporter's SVG in a real browser and its PDF with poppler.
  packages+=(chromium poppler-utils)
  # The install test: the desktop entry, the MIME package and the manual pages are checked.
  packages+=(desktop-file-utils shared-mime-info groff-base man-db)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
apt_opts=(-o DPkg::Lock::Timeout=900 -y -q --no-install-recommends)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" install "${missing[@]}"
