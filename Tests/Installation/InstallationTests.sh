#!/usr/bin/env bash
# Installs the build folder given as $1 into a temporary prefix, validates the
# desktop entry and the AppStream metainfo, checks the icons and runs the
# installed executable's --help and --version without a display. $2 is the
# version it must report.
set -euo pipefail
build="$1"
version="$2"
id=app.tandor.Tandor

prefix="$(mktemp -d "${TMPDIR:-/tmp}/tandor-installation.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
# Across the tree: the metainfo's launchable names the installed entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

# The menu entry starts the installed executable and shows the installed icon.
grep -qx "Exec=tandor" "$entry" || fail "the entry does not start tandor"
[ -x "$prefix/bin/tandor" ] || fail "no executable at bin/tandor"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
grep -qx "Name\[it\]=.*" "$entry" && grep -qx "Comment\[it\]=.*" "$entry" ||
  fail "the entry has no Italian name and comment"

# Each PNG is drawn at the size of the folder it is in: the width and height
# are the big-endian numbers at bytes 16 and 20 of the PNG header.
hicolor="$prefix/share/icons/hicolor"
for size in 16 24 32 48 64 128 256 512; do
  png="$hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no $size x $size icon"
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "the $size icon is $width x $height"
done
grep -q '<svg' "$hicolor/scalable/apps/$id.svg" || fail "no scalable icon"

# --help and --version answer on standard output, with no display to open.
answer="$prefix/answer"
ask() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tandor" "$@" \
    >"$answer" 2>"$answer.errors" || fail "tandor $* failed: $(cat "$answer.errors")"
  [ ! -s "$answer.errors" ] || fail "tandor $* wrote to standard error: $(cat "$answer.errors")"
}
ask --version
[ "$(cat "$answer")" = "Tandor $version" ] || fail "tandor --version says: $(cat "$answer")"
# Anywhere among the arguments, and the first of the two decides.
ask --reverse --version --help
[ "$(cat "$answer")" = "Tandor $version" ] || fail "tandor --reverse --version --help says: $(cat "$answer")"
ask --help
for option in --mcp --help --version; do
  grep -q -- "^  $option " "$answer" || fail "tandor --help does not describe $option"
done

echo "The installed tree is valid and answers without a display."
