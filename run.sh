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
exec "$BUILD/bundle/varnoretail_nx" "$@"
