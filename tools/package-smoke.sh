#!/usr/bin/env bash
# Makes the .deb of a configured build (cpack), unpacks it into a scratch root with dpkg -x, and
# starts the unpacked game: --version must name the unpacked content folder, and a headless run
# of packaging/smoke.txt must pass with a fresh save and cache. Used by ./test on the check build.
#
#   tools/package-smoke.sh [BUILD_DIR]    # default build/check
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/check}" && pwd)"
work="$build/package"
rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { tail -n 20 "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/outpost-strike_*.deb)"
scratch="$work/root"
dpkg -x "$deb" "$scratch"
for f in usr/bin/outpost-strike usr/bin/outpost-strike-window usr/share/applications/outpost-strike.desktop \
         usr/share/icons/hicolor/256x256/apps/outpost-strike.png usr/share/outpost-strike/content/scenes/build.json; do
  [ -e "$scratch/$f" ] || { echo "package-smoke: $f is not in $(basename "$deb")"; exit 1; }
done
game="$scratch/usr/bin/outpost-strike"
version="$("$game" --version)"
echo "$version"
grep -qx "content $scratch/usr/share/outpost-strike/content" <<<"$version" ||
  { echo "package-smoke: the unpacked game does not use its own content"; exit 1; }
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME= XDG_CACHE_HOME= "$game" --headless --script "$root/packaging/smoke.txt" \
  --data "$work/save" --log "$work/smoke.log" >"$work/smoke.out" 2>&1 ||
  { cat "$work/smoke.out"; echo "package-smoke: the smoke script failed (log: $work/smoke.log)"; exit 1; }
echo "package-smoke: $(basename "$deb") unpacked and played"
