#!/usr/bin/env bash
# Sets up everything (packages, fonts, build) and runs all tests: unit, database and window tests.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/fetch-fonts.sh
BUILD=${VR_BUILD_DIR:-build}
# Warnings in the program's own code fail the build here (see VR_WERROR in CMakeLists.txt), set on
# every configure; ./run.sh builds in a folder of its own (build-run/) where they do not.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVR_WERROR=ON >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
mkdir -p "$BUILD/test-artifacts"
# One X server for all window tests; the database fixture starts and stops the private MariaDB.
xvfb-run -a -s "-screen 0 1600x1000x24" \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
