#!/usr/bin/env bash
# A private MariaDB server for the tests and for run.sh:
#   test-db.sh start DIR PORT   -> data directory DIR/data, socket DIR/mysqld.sock, 127.0.0.1:PORT
#   test-db.sh stop  DIR PORT   -> stops the server started with DIR (by its pid)
# Root connects over TCP without a password (loopback only). Global sql_mode is '' like the shop
# servers this program meets.
set -euo pipefail
cmd=${1:?start|stop}
dir=$(realpath -m "${2:?data directory}")
port=${3:-23306}
pidfile="$dir/mysqld.pid"
sock="$dir/mysqld.sock"

find_bin() { for b in "$@"; do command -v "$b" >/dev/null 2>&1 && { command -v "$b"; return; }; [ -x "/usr/sbin/$b" ] && { echo "/usr/sbin/$b"; return; }; done; return 1; }

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

case "$cmd" in
start)
  if running; then echo "MariaDB already running in $dir (port $port)"; exit 0; fi
  mkdir -p "$dir"
  server=$(find_bin mariadbd mysqld) || { echo "mariadbd not found: run scripts/install-deps.sh" >&2; exit 1; }
  if [ ! -d "$dir/data/mysql" ]; then
    installer=$(find_bin mariadb-install-db mysql_install_db)
    "$installer" --no-defaults --datadir="$dir/data" --user="$(id -un)" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  setsid "$server" --no-defaults --datadir="$dir/data" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$pidfile" --user="$(id -un)" \
    --sql-mode='' --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --default-storage-engine=InnoDB --max-allowed-packet=64M --skip-name-resolve \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 --skip-log-bin \
    --log-error="$dir/error.log" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    if [ -S "$sock" ] && mariadb --no-defaults -uroot --socket="$sock" -e 'select 1' >/dev/null 2>&1; then
      # root over TCP from loopback, no password
      mariadb --no-defaults -uroot --socket="$sock" -e \
        "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY ''; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION; FLUSH PRIVILEGES;"
      echo "MariaDB running in $dir on 127.0.0.1:$port"
      exit 0
    fi
    sleep 0.1
  done
  echo "MariaDB did not start; see $dir/error.log" >&2
  tail -20 "$dir/error.log" >&2 || true
  exit 1
  ;;
stop)
  if running; then
    pid=$(cat "$pidfile")
    kill "$pid"
    for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  echo "MariaDB in $dir stopped"
  ;;
*) echo "usage: $0 start|stop DIR [PORT]" >&2; exit 2 ;;
esac
