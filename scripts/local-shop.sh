#!/usr/bin/env bash
# The local shop that ./run.sh starts the program on:
#  - this checkout's own MariaDB, with its data kept in .run/mariadb between runs and its socket
#    .run/mariadb/mysqld.sock, on 127.0.0.1:3306, or, when another server holds 3306 (the one
#    that installing mariadb-server starts on a machine with systemd, say), on the first free port
#    from 3307 on; that other server is left alone. It is locked down by scripts/test-db.sh: root
#    only through its socket, the program's account `varnoretail` with a password kept in
#    .run/mariadb/program.cnf and in the config.ini below (both readable only by you) and only the
#    privileges it needs;
#  - or, when this checkout has no shop of its own yet and the account that config.ini names signs
#    in to the server on 127.0.0.1:3306 and finds toko_1_3 there (another checkout's server that
#    still runs, a shop kept on that server), that server as it is: nothing there is changed;
#  - the first time: the database toko_1_3 from db/schema.sql plus the demo shop db/demo.sql, and
#    fresh random passwords for its two users (stored as MD5 in karyawan, printed once, here; on a
#    terminal the script then waits for Enter, so the window that opens next does not hide them);
#  - a config.ini for connection mode "mysql5" in the documents directory when there is none yet
#    (scripts/local-shop-config.sh). One that names the account `varnoretail` keeps its password:
#    this checkout's server takes it (a second checkout, or a .run/ cleaned away, signs in with the
#    config.ini of the first); one without a password for it gets the server's.
# One line says which server it uses and how; one more when config.ini or the account changed.
# .run/shop.cnf (readable only by you) ends up naming the server and the account config.ini signs
# in with, for ./run.sh.
#
# `scripts/local-shop.sh --new-passwords` gives the two users of the local shop new random
# passwords, prints them once and ends (the way back when the printed ones are lost).
set -euo pipefail
cd "$(dirname "$0")/.."
new_passwords=no
case "${1:-}" in
  --new-passwords) new_passwords=yes ;;
  "") ;;
  *) echo "usage: $0 [--new-passwords]" >&2; exit 2 ;;
esac
DIR=.run/mariadb
ours() { [ -f "$DIR/mysqld.pid" ] && kill -0 "$(cat "$DIR/mysqld.pid")" 2>/dev/null; }
taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The value of a key of config.ini as the program reads it (split at the first "=", trimmed);
# nothing when the file, the section or the key is not there.
ini_get() {
  [ -f "$1" ] || return 0
  awk -v section="$2" -v key="$3" '
    function trim(s) { sub(/^[ \t\r]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
    /^[ \t]*[;#]/ { next }
    /^[ \t]*\[/ { s = trim($0); current = trim(substr(s, 2, length(s) - 2)); next }
    current == section && index($0, "=") {
      i = index($0, "=")
      if (trim(substr($0, 1, i - 1)) == key) { print trim(substr($0, i + 1)); exit }
    }' "$1"
}

# Replaces config.ini with what the command prints, holding the lock that the program's own
# writers take (.config.ini.lock beside it), so that a setting the program writes at the same
# moment is not lost, and through a temporary file named as the program names its own, readable
# only by you.
replace_config() {
  mkdir -p "$config_dir"
  (
    umask 077
    exec 9>>"$config_dir/.config.ini.lock"
    flock 9
    tmp=$(mktemp "$config_dir/.config.ini.$BASHPID.XXXXXX")
    if "$@" > "$tmp"; then mv "$tmp" "$config"; else rm -f "$tmp"; exit 1; fi
  )
}

# Prints config.ini with username and password of its [database] section set to VR_PROGRAM_USER
# and VR_PROGRAM_PASSWORD (added at the section's end when missing); every other line stays as it
# is. The values come through the environment, never a command line.
with_account() {
  awk '
    function trim(s) { sub(/^[ \t\r]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
    function missing() {
      if (current != "database") return
      if (!user_done) print "username = " ENVIRON["VR_PROGRAM_USER"]
      if (!password_done) print "password = " ENVIRON["VR_PROGRAM_PASSWORD"]
      user_done = password_done = 1
    }
    /^[ \t]*\[/ { missing(); s = trim($0); current = trim(substr(s, 2, length(s) - 2)); print; next }
    current == "database" && !/^[ \t]*[;#]/ && index($0, "=") {
      key = trim(substr($0, 1, index($0, "=") - 1))
      if (key == "username") { print "username = " ENVIRON["VR_PROGRAM_USER"]; user_done = 1; next }
      if (key == "password") { print "password = " ENVIRON["VR_PROGRAM_PASSWORD"]; password_done = 1; next }
    }
    { print }
    END { missing() }' "$config"
}

# Whether USER with PASSWORD signs in to 127.0.0.1:PORT and may use toko_1_3 there, over TCP as the
# program does. The password goes through the environment, never a command line.
signs_in() {
  [ -n "$2" ] || return 1
  MYSQL_PWD=$3 mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$1" -u"$2" --connect-timeout=5 \
    -e 'use toko_1_3' >/dev/null 2>&1
}

config_dir=${VR_CONFIG_DIR:-$(xdg-user-dir DOCUMENTS 2>/dev/null || echo "$HOME")}
config="$config_dir/config.ini"
config_user=$(ini_get "$config" database username)
config_password=$(ini_get "$config" database password)

if ! ours && taken 3306 && [ ! -d "$DIR/data" ] && signs_in 3306 "$config_user" "$config_password"; then
  # Somebody else's server, which the program already signs in to: used as it is.
  echo "Using the database server already running on 127.0.0.1:3306, where the account '$config_user' of $config signs in"
  port=3306
  socket=""
  program_user=$config_user
  program_password=$config_password
else
  # This checkout's own server. A config.ini that names its account keeps its password: the
  # account takes it when the server starts (scripts/test-db.sh sets the password of program.cnf).
  reused=no
  mkdir -p "$DIR"
  if [ "$config_user" = varnoretail ] && [ -n "$config_password" ] &&
     [ "$config_password" != "$(sed -n 's/^password=//p' "$DIR/program.cnf" 2>/dev/null)" ]; then
    (umask 077; printf '[client]\nuser=varnoretail\npassword=%s\n' "$config_password" > "$DIR/program.cnf")
    reused=yes
  fi
  if ours; then
    port=$(mariadb --no-defaults -u"$(id -un)" --socket="$DIR/mysqld.sock" -N -e 'select @@port')
  else
    port=3306
    while taken "$port"; do
      port=$((port + 1))
      [ "$port" -le 3399 ] || { echo "No free port for the local MariaDB between 3306 and 3399" >&2; exit 1; }
    done
  fi
  ./scripts/test-db.sh start "$DIR" "$port" >/dev/null
  if [ "$port" = 3306 ]; then
    echo "Local MariaDB of this checkout on 127.0.0.1:3306 (socket $DIR/mysqld.sock, data in $DIR)"
  else
    echo "Port 3306 is taken by another server, which is left alone: this checkout's own MariaDB runs on 127.0.0.1:$port (socket $DIR/mysqld.sock, data in $DIR)"
  fi
  socket="$PWD/$DIR/mysqld.sock"
  program_user=varnoretail
  program_password=$(sed -n 's/^password=//p' "$DIR/program.cnf")
fi

# The connection that sets up the shop: this checkout's server as its administrator (the operating
# system user through the socket), else the program's account (its password through the
# environment, never a command line).
db() {
  if [ -n "$socket" ]; then
    mariadb --no-defaults -u"$(id -un)" --socket="$socket" "$@"
  else
    MYSQL_PWD=$program_password mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -u"$program_user" "$@"
  fi
}

# A password of 12 letters and digits (no pipe that ends early: pipefail is on).
new_password() {
  local pw
  pw=$(head -c 48 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9')
  echo "${pw:0:12}"
}

# New random passwords for the shop's users admin and kasir, printed once.
set_passwords() {
  local admin_pw kasir_pw
  admin_pw=$(new_password)
  kasir_pw=$(new_password)
  # through stdin, so the passwords never show in the process list
  printf "UPDATE karyawan SET password=MD5('%s') WHERE kode='admin';\nUPDATE karyawan SET password=MD5('%s') WHERE kode='kasir';\n" \
    "$admin_pw" "$kasir_pw" | db toko_1_3
  echo
  echo "  Sign in on the card \"Koneksi Local\" with"
  echo "    user admin  password $admin_pw   (every right)"
  echo "    user kasir  password $kasir_pw   (cashier: sales and customers only)"
  echo
  echo "  These passwords are shown only this once; note them now."
  echo "  (scripts/local-shop.sh --new-passwords sets new ones.)"
  echo
  # the program's window opens right after this: on a terminal, wait until they are noted
  if [ -t 0 ] && [ -t 1 ]; then
    read -r -p "  Press Enter to go on... " _ || true
    echo
  fi
}

if ! db -e 'use toko_1_3' >/dev/null 2>&1; then
  db -e "CREATE DATABASE toko_1_3 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  db toko_1_3 < db/schema.sql
  db toko_1_3 < db/demo.sql
  echo "Created the database toko_1_3 with the demo shop TOKO SUMBER REJEKI."
  set_passwords
elif [ "$new_passwords" = yes ]; then
  echo "New passwords for the users of toko_1_3 on the local MariaDB."
  set_passwords
fi
[ "$new_passwords" = yes ] && exit 0

if [ -z "$socket" ]; then
  :  # the server already running: config.ini signs in there as it is
elif [ ! -f "$config" ]; then
  VR_PROGRAM_PASSWORD=$program_password replace_config ./scripts/local-shop-config.sh "$program_user"
  echo "Wrote $config for the local MariaDB (mode mysql5, branch PST, shop and warehouse stock)"
elif [ "$reused" = yes ]; then
  echo "Reused the password that $config holds: the account varnoretail of this checkout's MariaDB takes it"
elif [ -z "$config_user" ] || [ "$config_user" = root ] || { [ "$config_user" = varnoretail ] && [ -z "$config_password" ]; }; then
  # No account, the administrator's (a configuration from before the lock-down: root has no access
  # over TCP any more) or no password for the program's own.
  VR_PROGRAM_USER=$program_user VR_PROGRAM_PASSWORD=$program_password replace_config with_account
  echo "Renewed the account in $config: the program now signs in as varnoretail with the password of this checkout's MariaDB"
elif [ "$config_user" != varnoretail ]; then
  echo "$config signs in as '$config_user', not with the account varnoretail of this checkout's MariaDB (password in $DIR/program.cnf): left as it is"
fi

# What ./run.sh hands the program and its stand-ins: this server and the program's account there.
mkdir -p .run
(umask 077; printf '[client]\nhost=127.0.0.1\nport=%s\nsocket=%s\nuser=%s\npassword=%s\n' \
  "$port" "$socket" "$program_user" "$program_password" > .run/shop.cnf)
