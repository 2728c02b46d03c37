#!/usr/bin/env bash
# Sets up everything (packages, fonts, build, a local MariaDB with the shop's database) and starts
# VarnoRetail NX.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/fetch-fonts.sh
# A build folder of its own, where a warning shows without stopping the build; ./test.sh builds in
# build/ with warnings as errors. Each sets the option on every configure, so that a folder shared
# through VR_BUILD_DIR follows the command that builds in it.
BUILD=${VR_BUILD_DIR:-build-run}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVR_WERROR=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target varnoretail_nx tiles_standin courier_standin web_gateway_standin image_host_standin
./scripts/local-shop.sh
# The server the local shop uses and the account config.ini signs in with there (written by
# scripts/local-shop.sh).
cnf() { sed -n "s/^$1=//p" .run/shop.cnf; }
db_port=$(cnf port)
db_user=$(cnf user)
db_password=$(cnf password)
# Mode "mysql5" signs in to "localhost", which the MySQL client reaches through its socket: this
# checkout's server through its own socket, whatever its port; a server already running on 3306
# over TCP, where scripts/local-shop.sh found the account signing in.
if [ -n "$(cnf socket)" ]; then export MYSQL_UNIX_PORT=$(cnf socket); else export VR_MYSQL_PORT=$db_port; fi
STANDIN_PIDS=()
trap 'for pid in "${STANDIN_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
# Starts a stand-in that names its port on its first line ("listening <port>"); the port lands in
# STANDIN_PORT. Called in this shell, not in a command substitution, so its pid is kept for the trap.
start_standin() {
  local out=".run/$1.port"
  : > "$out"
  "$BUILD/stand-ins/$1" "${@:2}" > "$out" &
  STANDIN_PIDS+=($!)
  for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
  STANDIN_PORT=$(awk '{print $2}' "$out")
}
# Map tiles: the configured server (VR_MAP_TILE_URL), else the local tile stand-in while the program runs.
if [ -z "${VR_MAP_TILE_URL:-}" ]; then
  start_standin tiles_standin
  export VR_MAP_TILE_URL="http://127.0.0.1:$STANDIN_PORT/{z}/{x}/{y}.png"
fi
# The stand-ins that check users in the local shop sign in with the program's account; its
# password goes through the environment, never a command line.
# Courier rates and tracking: the configured courier gateway (VR_COURIER_GATEWAY_URL), else the
# local courier stand-in behind a local web gateway stand-in on the local shop's database.
if [ -z "${VR_COURIER_GATEWAY_URL:-}" ]; then
  start_standin courier_standin 0
  courier_port=$STANDIN_PORT
  gateway_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  export VR_GATEWAY_DB_PASSWORD="$db_password"
  # the demo shop's users work at its main outlet PST, as a shop's gateway keeps each user's outlet
  start_standin web_gateway_standin "$gateway_port" --api-code "$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')" \
    --db-port "$db_port" --db-user "$db_user" --courier-url "http://127.0.0.1:$courier_port" --state .run/gateway-state.json \
    --cabang admin=PST --cabang kasir=PST
  unset VR_GATEWAY_DB_PASSWORD
  export VR_COURIER_GATEWAY_URL="http://127.0.0.1:$gateway_port"
fi
# Item pictures: the configured image host (VR_IMAGE_HOST_URL), else the local image stand-in, which
# keeps the pictures under .run/images.
if [ -z "${VR_IMAGE_HOST_URL:-}" ]; then
  export VR_IMAGE_DB_PASSWORD="$db_password"
  start_standin image_host_standin --dir .run/images --db-port "$db_port" --db-user "$db_user"
  unset VR_IMAGE_DB_PASSWORD
  export VR_IMAGE_HOST_URL="http://127.0.0.1:$STANDIN_PORT/"
fi
"$BUILD/bundle/varnoretail_nx" "$@"
