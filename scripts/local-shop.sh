#!/usr/bin/env bash
# The local shop that ./run.sh starts the program on:
#  - a MariaDB on 127.0.0.1:3306 with its data kept in .run/mariadb between runs (or the server
#    already running there), locked down by scripts/test-db.sh: root only through its socket, the
#    program's account `varnoretail` with a generated password (in .run/mariadb/program.cnf and the
#    config.ini below, both readable only by you) and only the privileges it needs;
#  - the first time: the database toko_1_3 from db/schema.sql plus the demo shop db/demo.sql, and
#    fresh random passwords for its two users (stored as MD5 in karyawan, printed once, here; on a
#    terminal the script then waits for Enter, so the window that opens next does not hide them);
#  - a config.ini for connection mode "mysql5" in the documents directory when there is none yet
#    (scripts/local-shop-config.sh).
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
taken() { (exec 3<>/dev/tcp/127.0.0.1/3306) 2>/dev/null; }

if ours || ! taken; then
  ./scripts/test-db.sh start "$DIR" 3306
  DB=(mariadb --no-defaults -u"$(id -un)" --socket="$DIR/mysqld.sock")
  program_user=varnoretail
  program_password=$(sed -n 's/^password=//p' "$DIR/program.cnf")
else
  # Somebody else's server: its administrator's account, as that server allows it.
  echo "Using the MariaDB server already running on 127.0.0.1:3306"
  DB=(mariadb --no-defaults -uroot -h127.0.0.1 -P3306)
  program_user=root
  program_password=""
fi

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
    "$admin_pw" "$kasir_pw" | "${DB[@]}" toko_1_3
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

if ! "${DB[@]}" -e 'use toko_1_3' >/dev/null 2>&1; then
  "${DB[@]}" -e "CREATE DATABASE toko_1_3 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  "${DB[@]}" toko_1_3 < db/schema.sql
  "${DB[@]}" toko_1_3 < db/demo.sql
  echo "Created the database toko_1_3 with the demo shop TOKO SUMBER REJEKI."
  set_passwords
elif [ "$new_passwords" = yes ]; then
  echo "New passwords for the users of toko_1_3 on the local MariaDB."
  set_passwords
fi
[ "$new_passwords" = yes ] && exit 0

config_dir=${VR_CONFIG_DIR:-$(xdg-user-dir DOCUMENTS 2>/dev/null || echo "$HOME")}
config="$config_dir/config.ini"
if [ ! -f "$config" ]; then
  mkdir -p "$config_dir"
  (umask 077; VR_PROGRAM_PASSWORD=$program_password ./scripts/local-shop-config.sh "$program_user" > "$config")
  chmod 600 "$config"
  echo "Wrote $config for the local MariaDB (mode mysql5, branch PST, shop and warehouse stock)"
elif [ "$program_user" = varnoretail ] && grep -q '^username = root *$' "$config"; then
  # A configuration from before the lock-down: root has no access over TCP any more. The password
  # goes through the environment, never a command line.
  (umask 077; VR_PROGRAM_USER=$program_user VR_PROGRAM_PASSWORD=$program_password awk '
     /^username = root *$/ { print "username = " ENVIRON["VR_PROGRAM_USER"]; next }
     /^password = /        { print "password = " ENVIRON["VR_PROGRAM_PASSWORD"]; next }
     { print }' "$config" > "$config.tmp")
  mv "$config.tmp" "$config"
  chmod 600 "$config"
  echo "Updated $config: the program signs in to the local MariaDB with its own account"
fi
