#!/usr/bin/env bash
# Makes the .deb of this build, checks its metadata and contents, validates the desktop entry
# and the AppStream description, unpacks it into a private root and runs the programs from there:
# the versions, a data file made and checked by the installed tool, and the installed program
# started on that file under Xvfb until its first window shows.
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/out/calidora_"$version"_*.deb)"
echo "package: $(basename "$deb")"

# Dependencies computed from the programs' libraries, plus the run-time plug-ins.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6printsupport6 libsqlcipher libsodium libc6 breeze-icon-theme; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib"
done

# Contents in the standard places.
contents="$(dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//')"
for path in ./usr/bin/calidora ./usr/bin/calidora-data \
  "./usr/share/calidora/reports/Action Items Due.rpt" \
  ./usr/share/applications/calidora.desktop \
  ./usr/share/metainfo/org.calidora.Calidora.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/calidora.svg \
  ./usr/share/icons/hicolor/48x48/apps/calidora.png \
  ./usr/share/icons/hicolor/256x256/apps/calidora.png \
  ./usr/share/man/man1/calidora.1.gz ./usr/share/man/man1/calidora-data.1.gz; do
  grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/calidora.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.calidora.Calidora.metainfo.xml"
grep -q "release version=\"$version\"" "$root/usr/share/metainfo/org.calidora.Calidora.metainfo.xml" \
  || fail "metainfo release is not $version"
zcat "$root/usr/share/man/man1/calidora.1.gz" | grep -q "Calidora $version" || fail "man page version"

# One version everywhere.
[ "$(env -u DISPLAY "$root/usr/bin/calidora" --version)" = "Calidora $version" ] || fail "calidora --version"
[ "$("$root/usr/bin/calidora-data" --version)" = "calidora-data $version" ] || fail "calidora-data --version"

# The installed tool makes and checks a data file.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME/data"
"$root/usr/bin/calidora-data" demo "$HOME/data/calidora.mdb" --items 25 --seed 7 >/dev/null
"$root/usr/bin/calidora-data" check "$HOME/data/calidora.mdb" | tail -1 | grep -qx ok || fail "check"

# Under Xvfb, the installed program (1) opens that file for the unattended status report and,
# once its question is answered, shows the "Action Items Due" report, so it found its report
# files under share/calidora; (2) started by a new user, makes a new data file on Yes.
mkdir -p "$XDG_CONFIG_HOME/Calidora"
printf '[Startup]\nApplicationDataPath=%s\nLastFileUsed=calidora.mdb\n' "$HOME/data" \
  >"$XDG_CONFIG_HOME/Calidora/Calidora.conf"
unset CALIDORA_REPORTS_DIR CALIDORA_DATA_DIR QT_QPA_PLATFORM
cat >"$work/session.sh" <<'SESSION'
set -u
program="$1" newhome="$2"
# Waits up to 30 s for a visible window whose title matches $1; prints the titles seen.
wait_window() {
  for _ in $(seq 1 60); do
    titles="$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null || true)"
    grep -q -- "$1" <<<"$titles" && return 0
    sleep 0.5
  done
  echo "no window titled '$1' (saw: $titles)"; return 1
}
"$program" -StatusReport 2>"$newhome/../status-report.log" & app=$!
wait_window "Calidora" && sleep 1 && xdotool key Return \
  && wait_window "Reports - Action Items Due" || { kill $app; exit 1; }
kill $app; wait $app 2>/dev/null
HOME="$newhome" XDG_CONFIG_HOME="$newhome/.config" "$program" & app=$!
wait_window "Calidora" && sleep 1 && xdotool key Return || { kill $app; exit 1; }
for _ in $(seq 1 60); do
  [ -s "$newhome/.local/share/Calidora/calidora.mdb" ] && [ -s "$newhome/.local/share/Calidora/calidora.ini" ] \
    && { kill $app; exit 0; }
  sleep 0.5
done
kill $app; echo "no new data file in $newhome/.local/share/Calidora"; exit 1
SESSION
mkdir -p "$work/newuser"
# A display number of its own, away from the numbers other tests pick for their Xvfb; no server
# reset when the first program ends, or the second may find the display gone for a moment.
xvfb-run -a -n $((300 + RANDOM % 300)) -s "-screen 0 1024x768x24 -noreset" bash "$work/session.sh" "$root/usr/bin/calidora" "$work/newuser" \
  || fail "the installed program under Xvfb"
"$root/usr/bin/calidora-data" check "$work/newuser/.local/share/Calidora/calidora.mdb" | tail -1 \
  | grep -qx ok || fail "the data file made by the installed program"
echo "packaging test passed"
