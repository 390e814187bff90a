#!/usr/bin/env bash
# check-install.sh BUILD_DIR VERSION
# Builds the Debian package from BUILD_DIR, has Debian's package checker look at it,
# unpacks it into a scratch root and checks what a user gets: the dependencies, the
# installed player playing a package, --help and --version, manual pages that render
# cleanly and name every option --help prints, valid desktop entries and software
# centre data, and the file type of saver files.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
VERSION=$2
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
ROOT=$SCRATCH/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$SCRATCH" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$SCRATCH/deb" >cpack.log 2>&1) ||
  { cat "$SCRATCH/cpack.log" >&2; exit 1; }
DEB=$(ls "$SCRATCH"/deb/*.deb)
# No error or warning; of the informational tags, only the hardening ones count:
# the programs read files from anywhere.
lintian --display-info "$DEB" >lintian.log 2>&1 || true
if grep -E '^[EW]: |^I: .*hardening-' lintian.log >lintian-faults.log; then
  fail "lintian:"; cat lintian-faults.log >&2
fi
depends=$(dpkg-deb -f "$DEB" Depends)
for needed in libqt6widgets6 libmpv libsndfile1 libpulse0 libfluidsynth libqt6webenginewidgets6 libqt6webenginecore6-bin \
              timgm6mb-soundfont; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(tr ',' '\n' <<<"$depends" | grep -c 'libqt6webenginecore6-bin')" -eq 1 ] ||
  fail "Depends names libqt6webenginecore6-bin more than once: $depends"
[[ $(dpkg-deb -f "$DEB" Depends Recommends) == *xdg-utils* ]] ||
  fail "neither Depends nor Recommends has xdg-utils"
dpkg-deb -x "$DEB" "$ROOT"
BIN=$ROOT/usr/bin
SHARE=$ROOT/usr/share
for file in "$BIN/ssplayer" "$BIN/sspack" "$SHARE/man/man1/ssplayer.1.gz" "$SHARE/man/man1/sspack.1.gz" \
            "$SHARE/applications/ssplayer.desktop" "$SHARE/mime/packages/ssplayer-saver.xml" \
            "$SHARE/icons/hicolor/scalable/apps/ssplayer.svg" \
            "$SHARE/icons/hicolor/48x48/apps/ssplayer.png" \
            "$SHARE/icons/hicolor/64x64/apps/ssplayer.png" "$SHARE/ssplayer/ruffle/ruffle.js" \
            "$SHARE/doc/ssplayer/copyright" "$SHARE/doc/ssplayer/changelog.gz"; do
  [ -f "$file" ] || fail "not installed: ${file#"$ROOT"}"
done
for plugin in flash-host.so sound-player.so media-player.so; do
  compgen -G "$ROOT/usr/lib/*/ssplayer/$plugin" >/dev/null || fail "the plugin $plugin is not installed"
done
compgen -G "$ROOT/usr/lib/*/ssplayer/media-player.so" >/dev/null || fail "the media plugin is not installed"
ldd "$BIN/ssplayer" | grep -qE 'libmpv|libfluidsynth|libsndfile|libpulse' && fail "the player links the media libraries itself"
for metainfo in "$SHARE"/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >appstream.log 2>&1 ||
    { fail "$(basename "$metainfo") does not validate"; cat appstream.log >&2; }
done
compgen -G "$SHARE/metainfo/*.metainfo.xml" >/dev/null || fail "no AppStream metainfo"
if find "$ROOT" -name 'test_*' -o -name 'bench_*' -o -name 'ssdemo-*' | grep -q .; then
  fail "test, benchmark or demo programs installed"
fi

for program in ssplayer sspack; do
  [ "$("$BIN/$program" --version)" = "$program $VERSION" ] || fail "$program --version"
done

# A one-picture package (a 2x2 BMP), played full screen until SIGTERM ends the show.
cd "$SCRATCH"
printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0''\xff\0\0\0\xff\0\0\0''\0\0\xff\xff\xff\xff\0\0' >picture.bmp
echo '{"strings": {"SaverName": "Install Check"}, "items": [{"file": "picture.bmp"}]}' >manifest.json
"$BIN/sspack" build manifest.json -o saver.scr
mkdir -m 700 runtime
env QT_QPA_PLATFORM=offscreen SSPLAYER_NO_DIALOGS=1 SSPLAYER_AUDIO=null \
  SSPLAYER_CONFIG_DIR="$SCRATCH/config" XDG_RUNTIME_DIR="$SCRATCH/runtime" \
  "$BIN/ssplayer" --package saver.scr /s 2>player.log &
player=$!
# The show is under way once its first item went through the temporary folder; a busy
# machine may take long to get there.
for _ in $(seq 150); do
  [ -d runtime/ssplayer ] || ! kill -0 "$player" 2>/dev/null && break
  sleep 0.2
done
sleep 1
kill -TERM "$player" 2>/dev/null || true
status=0
wait "$player" || status=$?
[ "$status" -eq 0 ] || { fail "installed player ended with $status"; cat player.log >&2; }

# Manual pages: no warnings from man or groff, and every option --help prints.
help_options() {  # program [command]
  "$BIN/$1" ${2:+"$2"} --help | grep -E '^ +-' | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,'
}
for program in ssplayer sspack; do
  page=$SHARE/man/man1/$program.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1: $warnings"
  text=$(zcat "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')
  options=$(help_options "$program")
  if [ "$program" = sspack ]; then
    for command in build list extract xscreensaver; do
      grep -qE "^\.B $command\$" <<<"$text" || fail "sspack.1 does not describe $command"
      options+=$'\n'$(help_options sspack "$command")
    done
  fi
  for option in $(sort -u <<<"$options"); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" || fail "$program.1 lacks $option"
  done
done

for entry in "$SHARE"/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") does not validate"
done
grep -qx 'Exec=ssplayer --package %f /s' "$SHARE/applications/ssplayer-saver.desktop" ||
  fail "the saver file entry does not play its file"

# The file type, as a file manager sees it once the package's MIME data is known.
mkdir -p xdg/mime/packages
cp "$SHARE/mime/packages/ssplayer-saver.xml" xdg/mime/packages/
export XDG_DATA_HOME=$SCRATCH/xdg XDG_DATA_DIRS=/usr/share
update-mime-database xdg/mime 2>mime.log && [ ! -s mime.log ] || { fail "MIME data"; cat mime.log >&2; }
type=$(gio info -a standard::content-type saver.scr | sed -n 's/^ *standard::content-type: //p')
[ "$type" = application/x-ssplayer-saver ] || fail "saver.scr is taken for '$type'"

[ "$failures" -eq 0 ] && echo "install check passed: $(basename "$DEB")"
exit "$failures"
