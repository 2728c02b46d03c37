#!/usr/bin/env bash
# A private MariaDB server for the tests and for run.sh:
#   test-db.sh start DIR PORT   -> data directory DIR/data, socket DIR/mysqld.sock, 127.0.0.1:PORT
#   test-db.sh stop  DIR PORT   -> stops the server started with DIR (by its pid)
#
# Locked down like a shop's server should be:
#   - root (and the operating system user who runs this, when that is not root) only through the
#     server's socket, authenticated as that operating system user: no account answers to root over
#     TCP, and none without a password;
#   - the program's account `varnoretail` (from 127.0.0.1 and through the socket) with the password
#     kept in DIR/program.cnf, readable only by its owner (generated at the first start unless the
#     file is there already; set again at every start, also of a server already running), and only
#     the privileges the program uses on `toko_1_3`: reading and writing rows, and the schema
#     update's CREATE, ALTER and INDEX;
#   - files read and written by the server only under DIR/files (secure_file_priv).
# Its temporary files (sorts, internal temporary tables) go to DIR/tmp, not to the system's shared
# temporary folder, where other programs may remove them under the running server.
# Global sql_mode is '' like the shop servers this program meets. A data directory made by an
# earlier version of this script (root without a password over TCP) is brought to the same state.
set -euo pipefail
cmd=${1:?start|stop}
dir=$(realpath -m "${2:?data directory}")
port=${3:-23306}
pidfile="$dir/mysqld.pid"
sock="$dir/mysqld.sock"
me=$(id -un)

find_bin() { for b in "$@"; do command -v "$b" >/dev/null 2>&1 && { command -v "$b"; return; }; [ -x "/usr/sbin/$b" ] && { echo "/usr/sbin/$b"; return; }; done; return 1; }

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

# The administrator's connection: this operating system user through the socket (root as a fallback
# for a data directory made before the lock-down, whose root had no password).
admin_user=""
admin() { mariadb --no-defaults -u"$admin_user" --socket="$sock" "$@"; }
find_admin() {
  for u in "$me" root; do
    if mariadb --no-defaults -u"$u" --socket="$sock" -e 'select 1' >/dev/null 2>&1; then admin_user=$u; return 0; fi
  done
  return 1
}

new_password() {
  local pw
  pw=$(head -c 48 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9')
  echo "${pw:0:24}"
}

lock_down() {
  local pw
  if [ -f "$dir/program.cnf" ]; then
    pw=$(sed -n 's/^password=//p' "$dir/program.cnf")
  else
    pw=$(new_password)
    (umask 077; printf '[client]\nuser=varnoretail\npassword=%s\n' "$pw" > "$dir/program.cnf")
  fi
  # a password written by hand (scripts/local-shop.sh takes the one of config.ini) as an SQL text
  pw=${pw//\\/\\\\}
  pw=${pw//\'/\\\'}
  local own_account=""
  if [ "$me" != root ]; then
    own_account="CREATE USER IF NOT EXISTS '$me'@'localhost' IDENTIFIED VIA unix_socket;
      GRANT ALL ON *.* TO '$me'@'localhost' WITH GRANT OPTION;"
  fi
  # Through standard input: the password never shows in the process list.
  admin <<SQL
$own_account
ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket;
DROP USER IF EXISTS 'root'@'127.0.0.1', 'root'@'::1', 'root'@'%', ''@'localhost', ''@'%';
CREATE USER IF NOT EXISTS 'varnoretail'@'127.0.0.1' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS 'varnoretail'@'localhost' IDENTIFIED BY '$pw';
ALTER USER 'varnoretail'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'varnoretail'@'localhost' IDENTIFIED BY '$pw';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, INDEX ON \`toko_1_3\`.* TO 'varnoretail'@'127.0.0.1';
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, INDEX ON \`toko_1_3\`.* TO 'varnoretail'@'localhost';
FLUSH PRIVILEGES;
SQL
}

case "$cmd" in
start)
  if running; then
    # its accounts as a fresh start leaves them (program.cnf may hold a new password)
    find_admin && lock_down
    echo "MariaDB already running in $dir (port $port)"
    exit 0
  fi
  mkdir -p "$dir" "$dir/files" "$dir/tmp"
  chmod 700 "$dir/files" "$dir/tmp"
  server=$(find_bin mariadbd mysqld) || { echo "mariadbd not found: run scripts/install-deps.sh" >&2; exit 1; }
  if [ ! -d "$dir/data/mysql" ]; then
    installer=$(find_bin mariadb-install-db mysql_install_db)
    socket_user=()
    [ "$me" != root ] && socket_user=(--auth-root-socket-user="$me")
    # (its temporary tables in DIR/tmp too: servers made at the same moment share no folder)
    "$installer" --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --user="$me" \
      --auth-root-authentication-method=socket "${socket_user[@]}" --skip-test-db >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; exit 1; }
  fi
  setsid "$server" --no-defaults --datadir="$dir/data" --socket="$sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$pidfile" --user="$me" \
    --sql-mode='' --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --default-storage-engine=InnoDB --max-allowed-packet=64M --skip-name-resolve \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 --skip-log-bin \
    --secure-file-priv="$dir/files" --tmpdir="$dir/tmp" --log-error="$dir/error.log" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    if [ -S "$sock" ] && find_admin; then
      lock_down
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
