#!/usr/bin/env bash
# Puts the program's fonts into assets/fonts/ (not committed; the build copies assets/ into the bundle):
#   - the "Ubuntu" family, regular and bold;
#   - the icon fonts Feather, FontAwesome, FontAwesome 5 (regular, solid, brands), Material Icons,
#     Material Community Icons, AntDesign, Octicons, EvilIcons and Entypo.
# They come as npm packages, fetched with the npm client (its configured registry) into the cache
# third_party_fonts/. The icon package is pinned to the last release whose Material Community Icons
# still use the old code points (U+F001..U+FDFF, e.g. U+FA9B). Material Icons come from the newer
# material-icons package (it has U+EFF0, coffee maker), turned from WOFF2 into TrueType. The
# program's Feather code points (U+E925, U+E9B1, U+E9E3) are added to the Feather font, pointing
# at Feather's own "box", "plus-circle" and "trash-2" glyphs.
#
# Every glyph listed in scripts/icon-glyphs.txt is then checked in its font file; a missing one is
# named on standard error and the script exits with 1. `fetch-fonts.sh --check DIR [LIST]` runs
# only that check on the fonts in DIR.
#
# Quick and silent when the fonts are already in place. When they cannot be had (no network, no
# npm), the program falls back to a packaged humanist sans (Cantarell, else DejaVu Sans) and draws
# its icons from its own symbol font (assets/symbols, committed). The failure is remembered in
# assets/fonts/.unavailable, so later starts do not wait on the download again; each start says so
# in one line. `fetch-fonts.sh --retry` forgets the failure and tries again.
set -uo pipefail
cd "$(dirname "$0")/.."

GLYPHS=scripts/icon-glyphs.txt

# check_glyphs DIR LIST: whether each glyph of LIST is in its font file in DIR.
check_glyphs() {
  local dir="$1" list="$2" file family weight code use r lo hi cp found missing=0
  declare -A charset=()
  if ! command -v fc-query >/dev/null 2>&1; then
    echo "fonts: fc-query is not installed; cannot check the icon glyphs" >&2
    return 1
  fi
  while IFS='|' read -r file family weight code use; do
    case "$file" in '' | '#'*) continue ;; esac
    if [ ! -s "$dir/$file" ]; then
      echo "fonts: $dir/$file is missing (U+$code, $use)" >&2
      missing=1
      continue
    fi
    [ -n "${charset[$file]+set}" ] || charset[$file]="$(fc-query --format '%{charset}' "$dir/$file")"
    cp=$((16#$code))
    found=no
    for r in ${charset[$file]}; do
      lo=$((16#${r%%-*})); hi=$((16#${r##*-}))
      if [ "$lo" -le "$cp" ] && [ "$cp" -le "$hi" ]; then found=yes; break; fi
    done
    if [ "$found" != yes ]; then
      echo "fonts: $file ($family) has no glyph U+$code ($use); it would show as a box" >&2
      missing=1
    fi
  done <"$list"
  return $missing
}

if [ "${1:-}" = "--check" ]; then
  check_glyphs "${2:-assets/fonts}" "${3:-$GLYPHS}"
  exit $?
fi

UBUNTU_PKG="@expo-google-fonts/ubuntu@0.4.1"
ICONS_PKG="react-native-vector-icons@6.6.0"
MATERIAL_PKG="material-icons@1.13.14"
ICON_FILES=(Feather FontAwesome FontAwesome5_Regular FontAwesome5_Solid FontAwesome5_Brands
  MaterialCommunityIcons AntDesign Octicons EvilIcons Entypo)
UBUNTU_FILES=(400Regular/Ubuntu_400Regular 700Bold/Ubuntu_700Bold)

DEST=assets/fonts
CACHE=third_party_fonts
STAMP="$DEST/.fetched"
WANT="$UBUNTU_PKG $ICONS_PKG $MATERIAL_PKG feather-e9"

present() {
  [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT" ] || return 1
  local f
  for f in "${UBUNTU_FILES[@]##*/}" "${ICON_FILES[@]}" MaterialIcons; do
    [ -s "$DEST/$f.ttf" ] || return 1
  done
}
FAILED="$DEST/.unavailable"
if present; then
  rm -f "$FAILED"
  check_glyphs "$DEST" "$GLYPHS"
  exit $?
fi

sans() {
  if fc-list -q Cantarell 2>/dev/null; then echo Cantarell; else echo "DejaVu Sans"; fi
}
if [ "${1:-}" = "--retry" ]; then
  rm -f "$FAILED"
elif [ -f "$FAILED" ] && [ "$(sed -n 1p "$FAILED")" = "$WANT" ]; then
  echo "fonts: not fetched ($(sed -n 2p "$FAILED")); the program uses $(sans) and its own symbols" \
    "(scripts/fetch-fonts.sh --retry tries again)"
  exit 0
fi

fallback() {
  mkdir -p "$DEST"
  printf '%s\n%s\n' "$WANT" "$1" >"$FAILED"
  echo "fonts: $1; the program uses $(sans) and draws its icons from its own symbol font" \
    "(assets/symbols); later starts do not try again until scripts/fetch-fonts.sh --retry"
  exit 0
}

command -v npm >/dev/null 2>&1 || fallback "npm is not installed"
# Debian's python3 has the font tools (scripts/install-deps.sh); another python3 first on PATH may not
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
"$PY" -c "import fontTools.ttLib, brotli" 2>/dev/null ||
  fallback "python3 with fontTools and brotli is not installed (scripts/install-deps.sh)"
mkdir -p "$CACHE" "$DEST"

# npm pack writes <name>-<version>.tgz into the cache directory; an existing archive is reused.
fetch() {
  local spec="$1" tgz
  tgz="$(printf '%s' "$spec" | sed -e 's/^@//' -e 's#/#-#' -e 's/@\([^@]*\)$/-\1/').tgz"
  if [ ! -s "$CACHE/$tgz" ]; then
    (cd "$CACHE" && npm pack "$spec" --silent --fetch-retries=1 --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=4000 --fetch-timeout=20000 \
      >/dev/null 2>&1) || return 1
  fi
  [ -s "$CACHE/$tgz" ] || return 1
  printf '%s\n' "$CACHE/$tgz"
}

ubuntu_tgz="$(fetch "$UBUNTU_PKG")" || fallback "could not fetch $UBUNTU_PKG"
icons_tgz="$(fetch "$ICONS_PKG")" || fallback "could not fetch $ICONS_PKG"
material_tgz="$(fetch "$MATERIAL_PKG")" || fallback "could not fetch $MATERIAL_PKG"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
members=()
for f in "${UBUNTU_FILES[@]}"; do members+=("package/$f.ttf"); done
tar -xzf "$ubuntu_tgz" -C "$work" "${members[@]}" || fallback "the Ubuntu archive is incomplete"
members=()
for f in "${ICON_FILES[@]}"; do members+=("package/Fonts/$f.ttf"); done
mkdir -p "$work/icons" "$work/material" "$work/out"
tar -xzf "$icons_tgz" -C "$work/icons" "${members[@]}" package/glyphmaps/Feather.json ||
  fallback "the icon archive is incomplete"
tar -xzf "$material_tgz" -C "$work/material" package/iconfont/material-icons.woff2 ||
  fallback "the Material Icons archive is incomplete"

"$PY" - "$work/material/package/iconfont/material-icons.woff2" "$work/icons/package/Fonts/Feather.ttf" \
  "$work/icons/package/glyphmaps/Feather.json" "$work/out" <<'PYTHON' || fallback "the icon fonts could not be prepared"
import json, sys
from fontTools.ttLib import TTFont

material, feather, glyphmap, out = sys.argv[1:5]
font = TTFont(material)
font.flavor = None  # WOFF2 -> TrueType
font.save(out + "/MaterialIcons.ttf")

# The program's Feather code points, as the Feather glyphs nearest in meaning.
names = json.load(open(glyphmap))
extra = {0xE925: "box", 0xE9B1: "plus-circle", 0xE9E3: "trash-2"}
font = TTFont(feather)
for table in font["cmap"].tables:
    if table.isUnicode():
        for code, name in extra.items():
            table.cmap[code] = table.cmap[names[name]]
font.save(out + "/Feather.ttf")
PYTHON

for f in "${UBUNTU_FILES[@]}"; do cp "$work/package/$f.ttf" "$DEST/"; done
for f in "${ICON_FILES[@]}"; do cp "$work/icons/package/Fonts/$f.ttf" "$DEST/"; done
cp "$work/out/MaterialIcons.ttf" "$work/out/Feather.ttf" "$DEST/"
check_glyphs "$DEST" "$GLYPHS" || exit 1
printf '%s' "$WANT" >"$STAMP"
rm -f "$FAILED"
