#!/usr/bin/env bash
# A private keyring for the tests: a D-Bus session bus of its own with gnome-keyring's secret
# service on it, its "login" keyring created and unlocked. Nothing of the user's own session or
# keyrings is touched.
#   test-keyring.sh start DIR  -> bus at unix:path=DIR/bus, keyrings under DIR/data
#   test-keyring.sh stop  DIR  -> stops both (by their pids) and removes what start made in DIR
set -euo pipefail
cmd=${1:?start|stop}
dir=$(realpath -m "${2:?directory}")
bus="unix:path=$dir/bus"

stop_pid() {
  local file=$1
  [ -f "$file" ] || return 0
  local pid
  pid=$(cat "$file")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$file"
}

case "$cmd" in
start)
  for tool in dbus-daemon dbus-send gnome-keyring-daemon; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool not found: run scripts/install-deps.sh" >&2; exit 1; }
  done
  stop_pid "$dir/keyring.pid"
  stop_pid "$dir/bus.pid"
  rm -rf "$dir/data" "$dir/run"
  mkdir -p "$dir/data" "$dir/run"
  chmod 700 "$dir/run"
  dbus-daemon --session --nopidfile --address="$bus" --fork --print-pid=3 3>"$dir/bus.pid"
  # The daemon makes the login keyring with the password it reads on its standard input and keeps
  # it unlocked. Its own home, data and runtime folders keep it away from the user's keyrings.
  printf 'vr-test-keyring' | env DBUS_SESSION_BUS_ADDRESS="$bus" HOME="$dir" XDG_DATA_HOME="$dir/data" \
    XDG_RUNTIME_DIR="$dir/run" gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$dir/keyring.log" 2>&1 &
  echo $! >"$dir/keyring.pid"
  for _ in $(seq 1 100); do
    if DBUS_SESSION_BUS_ADDRESS="$bus" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'; then
      echo "$bus"
      exit 0
    fi
    sleep 0.05
  done
  echo "gnome-keyring-daemon did not start; see $dir/keyring.log" >&2
  cat "$dir/keyring.log" >&2 || true
  exit 1
  ;;
stop)
  stop_pid "$dir/keyring.pid"
  stop_pid "$dir/bus.pid"
  rm -rf "$dir/data" "$dir/run"
  rm -f "$dir/bus" "$dir/keyring.log"
  rmdir "$dir" 2>/dev/null || true
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
