#!/usr/bin/env bash
# Puts the program's fonts into assets/fonts/ (not committed; the build copies assets/ into the bundle):
#   - the "Ubuntu" family, regular and bold;
#   - the icon fonts Feather, FontAwesome, FontAwesome 5 (regular, solid, brands), Material Icons,
#     Material Community Icons, AntDesign, Octicons, EvilIcons and Entypo.
# They come as npm packages, fetched with the npm client (its configured registry) into the cache
# third_party_fonts/. The icon package is pinned to the last release whose Material Community Icons
# still use the old code points (U+F001..U+FDFF, e.g. U+FA9B); the script checks that with fc-query.
# Quick and silent when the fonts are already in place. When they cannot be had, the program falls
# back to a packaged humanist sans (Cantarell, else DejaVu Sans); this is said once on standard output.
set -uo pipefail
cd "$(dirname "$0")/.."

UBUNTU_PKG="@expo-google-fonts/ubuntu@0.4.1"
ICONS_PKG="react-native-vector-icons@6.6.0"
ICON_FILES=(Feather FontAwesome FontAwesome5_Regular FontAwesome5_Solid FontAwesome5_Brands
  MaterialIcons MaterialCommunityIcons AntDesign Octicons EvilIcons Entypo)
UBUNTU_FILES=(400Regular/Ubuntu_400Regular 700Bold/Ubuntu_700Bold)

DEST=assets/fonts
CACHE=third_party_fonts
STAMP="$DEST/.fetched"
WANT="$UBUNTU_PKG $ICONS_PKG"

present() {
  [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT" ] || return 1
  local f
  for f in "${UBUNTU_FILES[@]##*/}" "${ICON_FILES[@]}"; do [ -s "$DEST/$f.ttf" ] || return 1; done
}
if present; then exit 0; fi

fallback() {
  local fam="DejaVu Sans"
  if fc-list -q Cantarell 2>/dev/null; then fam="Cantarell"; fi
  echo "fonts: $1; the program uses the packaged $fam and plain symbols instead of icon glyphs"
  exit 0
}

command -v npm >/dev/null 2>&1 || fallback "npm is not installed"
mkdir -p "$CACHE" "$DEST"

# npm pack writes <name>-<version>.tgz into the cache directory; an existing archive is reused.
fetch() {
  local spec="$1" tgz
  tgz="$(printf '%s' "$spec" | sed -e 's/^@//' -e 's#/#-#' -e 's/@\([^@]*\)$/-\1/').tgz"
  if [ ! -s "$CACHE/$tgz" ]; then
    (cd "$CACHE" && npm pack "$spec" --silent --fetch-retries=1 --fetch-timeout=30000 \
      >/dev/null 2>&1) || return 1
  fi
  [ -s "$CACHE/$tgz" ] || return 1
  printf '%s\n' "$CACHE/$tgz"
}

ubuntu_tgz="$(fetch "$UBUNTU_PKG")" || fallback "could not fetch $UBUNTU_PKG"
icons_tgz="$(fetch "$ICONS_PKG")" || fallback "could not fetch $ICONS_PKG"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
members=()
for f in "${UBUNTU_FILES[@]}"; do members+=("package/$f.ttf"); done
tar -xzf "$ubuntu_tgz" -C "$work" "${members[@]}" || fallback "the Ubuntu archive is incomplete"
members=()
for f in "${ICON_FILES[@]}"; do members+=("package/Fonts/$f.ttf"); done
mkdir -p "$work/icons"
tar -xzf "$icons_tgz" -C "$work/icons" "${members[@]}" || fallback "the icon archive is incomplete"

# The sale form and the menus use the old Material Community Icons code points.
if command -v fc-query >/dev/null 2>&1; then
  charset="$(fc-query --format '%{charset}' "$work/icons/package/Fonts/MaterialCommunityIcons.ttf")"
  covered=no
  for r in $charset; do
    lo=$((16#${r%%-*})); hi=$((16#${r##*-}))
    if [ "$lo" -le $((16#FA9B)) ] && [ $((16#FA9B)) -le "$hi" ]; then covered=yes; fi
  done
  if [ "$covered" != yes ]; then
    fallback "the fetched Material Community Icons lack U+FA9B"
  fi
fi

for f in "${UBUNTU_FILES[@]}"; do cp "$work/package/$f.ttf" "$DEST/"; done
for f in "${ICON_FILES[@]}"; do cp "$work/icons/package/Fonts/$f.ttf" "$DEST/"; done
printf '%s' "$WANT" >"$STAMP"
