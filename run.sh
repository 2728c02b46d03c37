#!/usr/bin/env bash
# Sets up everything (packages, fonts, build, a local MariaDB with the shop's database) and starts
# VarnoRetail NX.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/fetch-fonts.sh
BUILD=${VR_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target varnoretail_nx tiles_standin
./scripts/local-shop.sh
# Mode "mysql5" signs in to "localhost", which the MySQL client reaches through its socket: point
# it at the socket of the local shop's server when that one is ours.
if [ -S .run/mariadb/mysqld.sock ]; then export MYSQL_UNIX_PORT="$PWD/.run/mariadb/mysqld.sock"; fi
# Map tiles: the configured server (VR_MAP_TILE_URL), else the local tile stand-in while the program runs.
if [ -z "${VR_MAP_TILE_URL:-}" ]; then
  mkdir -p .run
  "$BUILD/stand-ins/tiles_standin" > .run/tiles.port &
  TILES_PID=$!
  trap 'kill "$TILES_PID" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -s .run/tiles.port ] && break; sleep 0.1; done
  export VR_MAP_TILE_URL="http://127.0.0.1:$(awk '{print $2}' .run/tiles.port)/{z}/{x}/{y}.png"
fi
"$BUILD/bundle/varnoretail_nx" "$@"
