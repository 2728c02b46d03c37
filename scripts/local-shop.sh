#!/usr/bin/env bash
# Starts (or reuses) the local MariaDB on 127.0.0.1:3306 with its data kept in .run/mariadb, and
# loads the schema the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=.run/mariadb
if mariadb --no-defaults -uroot -h127.0.0.1 -P3306 -e 'select 1' >/dev/null 2>&1; then
  echo "Using the MariaDB server already running on 127.0.0.1:3306"
else
  ./scripts/test-db.sh start "$DIR" 3306
fi
if ! mariadb --no-defaults -uroot -h127.0.0.1 -P3306 -e 'use toko_1_3' >/dev/null 2>&1; then
  mariadb --no-defaults -uroot -h127.0.0.1 -P3306 -e \
    "CREATE DATABASE toko_1_3 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  mariadb --no-defaults -uroot -h127.0.0.1 -P3306 toko_1_3 < db/schema.sql
  echo "Created the database toko_1_3"
fi
