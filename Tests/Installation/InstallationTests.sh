#!/usr/bin/env bash
# Installs the build folder given as $1 into a temporary prefix of a user's
# own, checks that it puts there the application's files and nothing else,
# validates the desktop entry and the AppStream metainfo, checks the icons and
# the manual page and runs the installed executable's --help and --version
# without a display; installs it under /usr too, for the desktop
# entry there. $2 is the version it must report. Where CPack built the Debian
# package of this version in the build folder and lintian is installed,
# lintian must find nothing in it but what only the owner can settle.
set -euo pipefail
build="$1"
version="$2"
id=app.tandor.Tandor

work="$(mktemp -d "${TMPDIR:-/tmp}/tandor-installation.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# A prefix whose path needs quoting in a desktop entry.
prefix="$work/home of \$ann/.local"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# What a prefix gets; the Debian changelog and the lintian overrides belong to
# the package alone.
installed="$(cd "$prefix" && find . ! -type d | sort)"
expected="$({
  printf '%s\n' ./bin/tandor "./share/applications/$id.desktop" \
    "./share/icons/hicolor/scalable/apps/$id.svg" ./share/man/man1/tandor.1.gz \
    "./share/metainfo/$id.metainfo.xml"
  for size in 16 24 32 48 64 128 256 512; do
    echo "./share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
} | sort)"
[ "$installed" = "$expected" ] ||
  fail "the prefix holds other files than expected:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
# Across the tree: the metainfo's launchable names the installed entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

# The menu entry starts the installed executable, by its full path where the
# PATH need not hold its folder, and shows the installed icon.
grep -qxF "Exec=\"${prefix//\$/\\\\\$}/bin/tandor\"" "$entry" ||
  fail "the entry does not start $prefix/bin/tandor: $(grep ^Exec= "$entry")"
[ -x "$prefix/bin/tandor" ] || fail "no executable at bin/tandor"
system="$work/system"
DESTDIR="$system" cmake --install "$build" --prefix /usr >/dev/null
grep -qx "Exec=tandor" "$system/usr/share/applications/$id.desktop" ||
  fail "the entry under /usr does not start tandor from the PATH"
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
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo does not name the release $version"

# The manual page renders without a warning and describes each mode.
manual="$prefix/share/man/man1/tandor.1.gz"
[ -f "$manual" ] || fail "no manual page"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >"$work/manual")"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
for option in --mcp -h --help -v --version; do
  grep -q -- "$option" "$work/manual" || fail "the manual page does not describe $option"
done

# --help and --version answer on standard output, with no display to open.
answer="$work/answer"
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
for option in --mcp "-h, --help" "-v, --version"; do
  grep -q -- "^  $option " "$answer" || fail "tandor --help does not describe $option"
done

echo "The installed tree is valid and answers without a display."

package="$(find "$build" -maxdepth 1 -name "tandor_$version-*.deb" | head -1)"
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed: the package is not checked."
elif [ -z "$package" ]; then
  echo "No package of $version in $build (scripts/package builds one): it is not checked."
else
  # The copyright file and the maintainer's address are the owner's to give;
  # the changelog's trailer carries the same address.
  owners='^[EWIPX]: tandor[^:]*: (no-copyright-file|malformed-contact|syntax-error-in-debian-changelog "(badly formatted trailer line|found eof where expected more change data or trailer)")( |$)'
  lintian --no-cfg --display-info "$package" >"$work/lintian" 2>&1 || true
  remaining="$(grep -Ev "$owners" "$work/lintian" | grep -E '^[EWIPX]: ' || true)"
  [ -z "$remaining" ] || fail "lintian finds in $package:"$'\n'"$remaining"
  echo "lintian finds nothing in $package but what the owner must settle."
fi
