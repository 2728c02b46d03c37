#!/usr/bin/env bash
# Runs the whole test command on a fresh clone of this checkout's HEAD, inside a new folder that only
# its owner can enter (mode 0700, as a home folder or a temporary folder is). Nothing in the tests
# may depend on where the checkout lives or on other users reaching into it.
#   scripts/test-fresh-clone.sh [ctest arguments...]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
top=$(mktemp -d)
chmod 0700 "$top"
git clone --quiet --no-hardlinks "$src" "$top/varnoretail_nx"
echo "fresh clone of $(git -C "$src" rev-parse --short HEAD) in $top (mode $(stat -c %a "$top"))"
if (cd "$top/varnoretail_nx" && ./test.sh "$@"); then
  rm -rf "$top"
else
  rc=$?
  echo "tests failed; the clone and its build stay in $top" >&2
  exit "$rc"
fi
