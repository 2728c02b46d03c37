#!/usr/bin/env bash
# Sets up everything (packages, fonts, build, a local MariaDB with the shop's database) and starts
# VarnoRetail NX.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/fetch-fonts.sh
BUILD=${VR_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target varnoretail_nx
./scripts/local-shop.sh
# Mode "mysql5" signs in to "localhost", which the MySQL client reaches through its socket: point
# it at the socket of the local shop's server when that one is ours.
if [ -S .run/mariadb/mysqld.sock ]; then export MYSQL_UNIX_PORT="$PWD/.run/mariadb/mysqld.sock"; fi
exec "$BUILD/bundle/varnoretail_nx" "$@"
