#!/usr/bin/env bash
# Prints the config.ini of the local shop that ./run.sh sets up (scripts/local-shop.sh writes it
# once into the documents directory): the packaged default with connection mode "mysql5" to this
# machine, the branch PST of the demo shop, the program's database account, the user "admin"
# signing in, and shop and warehouse stock kept apart, as the demo shop's items and purchases
# keep them.
#   VR_PROGRAM_PASSWORD=... scripts/local-shop-config.sh <database user>
# The password comes through the environment, so it never shows in the process list.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: VR_PROGRAM_PASSWORD=... $0 <database user>" >&2; exit 2; }
VR_PROGRAM_USER=$1 awk '
  /^kode_cabang = /      { print "kode_cabang = PST"; next }
  /^jenisserver = /      { print "jenisserver = mysql5"; next }
  /^server = /           { print "server = localhost"; next }
  /^username = /         { print "username = " ENVIRON["VR_PROGRAM_USER"]; next }
  /^password = /         { print "password = " ENVIRON["VR_PROGRAM_PASSWORD"]; next }
  /^username_program = / { print "username_program = admin"; next }
  /^dual_stok = /        { print "dual_stok = True"; next }
  { print }
' assets/config.ini
