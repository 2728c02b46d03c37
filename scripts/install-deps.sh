#!/usr/bin/env bash
# Installs every Debian package that building, running and testing VarnoRetail NX needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config ccache
  libgtkmm-3.0-dev libsoup2.4-dev libmariadb-dev nlohmann-json3-dev libsecret-1-dev
  libpoppler-glib-dev libxlsxwriter-dev libzip-dev libxml2-dev libosmgpsmap-1.0-dev
  libgtksourceview-4-dev librlottie-dev libcups2-dev libqrencode-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick poppler-utils
  libreoffice-calc-nogui
  # a private keyring for the remembered-password tests (scripts/test-keyring.sh)
  dbus-daemon dbus-bin gnome-keyring
  # the private print spooler the receipt tests print to
  cups-daemon cups-client
  # the database server the program and the tests talk to
  mariadb-server mariadb-client
  # the documents folder, where scripts/local-shop.sh writes config.ini as the program finds it (only
  # recommended by GLib, which reads the same folder without it)
  xdg-user-dirs
  # fonts: fallbacks when the bundle's own fonts cannot be fetched
  fonts-dejavu-core fonts-cantarell fontconfig
  # fetching the bundle's fonts from the npm registry; preparing and checking the icon fonts
  npm ca-certificates python3-fonttools python3-brotli
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # a node/npm that did not come from Debian is as good as Debian's npm
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
