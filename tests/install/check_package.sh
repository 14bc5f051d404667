#!/usr/bin/env bash
# Makes the Debian package of a build, unpacks it into a temporary root as
# dpkg would install it, and checks what a desktop needs: the two programs, the
# files a program folder is laid out from, a desktop entry and AppStream
# metadata that pass their validators, the icons, the manual page and the
# declared dependencies. Then starts the unpacked program as a new user would
# and checks that its program folder is laid out in the user's data folder.
#
# Usage: check_package.sh BUILD_DIR APP_ID
set -euo pipefail
build="$1"
id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb="$(ls "$work"/package/*.deb)"
[ -f "$deb" ] || fail "no .deb was made"
dpkg-deb -x "$deb" "$work/root"
root="$work/root"

for file in usr/bin/quorvel usr/bin/quorvel-dbf; do
    [ -x "$root/$file" ] || fail "$file is missing or not executable"
done
for file in Quorvel.ini priority.dat severity.dat result.dat status.dat status.dbf Maindb.dbf \
    Subdb.dbf language/langEnglish.lng language/langDeutsch.lng language/langFrancais.lng; do
    [ -f "$root/usr/share/quorvel/$file" ] || fail "usr/share/quorvel/$file is missing"
done
[ -d "$root/usr/share/quorvel/attachments" ] || fail "usr/share/quorvel/attachments is missing"
for file in "icons/hicolor/48x48/apps/$id.png" "icons/hicolor/256x256/apps/$id.png" \
    "icons/hicolor/scalable/apps/$id.svg" man/man1/quorvel-dbf.1 \
    "applications/$id.desktop" "metainfo/$id.metainfo.xml"; do
    [ -f "$root/usr/share/$file" ] || fail "usr/share/$file is missing"
done
file "$root/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q "48 x 48" || fail "the 48x48 icon"
file "$root/usr/share/icons/hicolor/256x256/apps/$id.png" | grep -q "256 x 256" ||
    fail "the 256x256 icon"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx "Exec=quorvel" "$root/usr/share/applications/$id.desktop" || fail "Exec= of the entry"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "Icon= of the entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "AppStream metadata"; }
man -l "$root/usr/share/man/man1/quorvel-dbf.1" >/dev/null 2>&1 ||
    zcat -f "$root/usr/share/man/man1/quorvel-dbf.1" | grep -q "^.TH QUORVEL-DBF" ||
    fail "manual page"

depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 xdg-utils; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quorvel ] || fail "package name"

# The tool runs from the unpacked root.
"$root/usr/bin/quorvel-dbf" --help | grep -q "new-database" || fail "quorvel-dbf --help"

# A new user starts the program: its folder in bin/ is not for the user's
# files, so the program folder is laid out in the user's data folder.
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
"$root/usr/bin/quorvel" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
    [ -f "$XDG_DATA_HOME/Quorvel/Maindb.dbf" ] && [ -f "$XDG_DATA_HOME/Quorvel/language/langEnglish.lng" ] && break
    sleep 0.1
done
sleep 1
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
for file in Quorvel.ini Maindb.dbf Subdb.dbf status.dbf priority.dat language/langEnglish.lng; do
    [ -f "$XDG_DATA_HOME/Quorvel/$file" ] || { cat "$work/run.log"; fail "$file was not laid out"; }
done
[ -w "$XDG_DATA_HOME/Quorvel/Quorvel.ini" ] || fail "the laid-out settings file is not writable"
[ ! -e "$XDG_DATA_HOME/Quorvel/quorvel" ] || fail "the program was copied into the program folder"
[ ! -e "$root/usr/bin/Quorvel.ini" ] || fail "the program wrote into its bin folder"
echo "The package and the installed program hold up."
