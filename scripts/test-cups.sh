#!/usr/bin/env bash
# A private CUPS spooler for the receipt tests:
#   test-cups.sh start DIR PORT  -> cupsd on 127.0.0.1:PORT with its state under DIR and one raw
#                                   queue "nota" whose jobs are written to DIR/out/nota.bin (each job
#                                   replaces the file whole, so a reader never sees half a job)
#   test-cups.sh stop  DIR       -> stops the spooler started with DIR (by its pid)
set -euo pipefail
cmd=${1:?start|stop}
dir=$(realpath -m "${2:?state directory}")
port=${3:-19416}
pidfile="$dir/cupsd.pid"

running() { [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; }

case "$cmd" in
start)
  if running; then echo "cupsd already running in $dir"; exit 0; fi
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  [ -x "$cupsd" ] || { echo "cupsd not found: run scripts/install-deps.sh" >&2; exit 1; }
  rm -rf "$dir"
  mkdir -p "$dir"/{spool/tmp,cache,state/certs,log,out,ppd,bin/backend}
  # A backend that copies the job's bytes into the file named by the queue's device address.
  ln -s /usr/lib/cups/daemon "$dir/bin/daemon"
  cat >"$dir/bin/backend/tofile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tofile "Unknown" "Receipt file"'; exit 0; fi
out=${DEVICE_URI#tofile:}
if [ -n "$6" ]; then cat "$6" >"$out.tmp"; else cat >"$out.tmp"; fi
mv "$out.tmp" "$out"
BACKEND
  # Mode 0700: the spooler runs a backend that only its owner may run as that owner (root when the
  # spooler runs as root), so the output file can live under a folder only we can enter.
  chmod 0700 "$dir/bin/backend/tofile"
  cat >"$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
CONF
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
Sandboxing Relaxed
CONF
  cat >"$dir/printers.conf" <<CONF
<DefaultPrinter nota>
Info Receipt printer (file)
DeviceURI tofile:$dir/out/nota.bin
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
CONF
  : >"$dir/out/nota.bin"
  setsid "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/stdout" 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "cupsd running on 127.0.0.1:$port"; exit 0; fi
    sleep 0.1
  done
  echo "cupsd did not start:" >&2
  cat "$dir/log/error_log" "$dir/log/stdout" >&2 2>/dev/null || true
  exit 1
  ;;
stop)
  if running; then kill "$(cat "$pidfile")"; fi
  rm -f "$pidfile"
  ;;
*) echo "usage: $0 start|stop DIR [PORT]" >&2; exit 2 ;;
esac
