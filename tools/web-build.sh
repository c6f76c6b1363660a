#!/usr/bin/env bash
# Builds the web build (preset `web`, in build/web/) over the libraries of tools/web-deps.sh,
# and with --serve serves it on this machine, printing the one address to open.
#   tools/web-build.sh [--serve [PORT]]     PORT 8080 by default; OUTPOST_WEB_HOST=0.0.0.0
#                                           lets a phone on the same network open the page
# The page is build/web/app/web/outpost.html with outpost.js, outpost.wasm and outpost.data.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
prefix="$(tools/web-deps.sh | tail -n 1)"
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if ! command -v node >/dev/null 2>&1; then
  echo "web: installing nodejs" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nodejs >/dev/null
fi
# Without the navigation library's source the web build walks on the surfaces the native
# build bakes (one small file a level, packed as /navmesh): baked with a native build already
# configured here (release or check), else a release one.
mkdir -p build/web
if [ ! -f "$prefix/lib/libDetourCrowd.a" ]; then
  native=""
  for b in release check; do [ -f "build/$b/build.ninja" ] && { native="build/$b"; break; }; done
  [ -n "$native" ] || { cmake --preset release >/dev/null; native="build/release"; }
  cmake --build "$native" --target outpost-navbake -j "${OUTPOST_WEB_JOBS:-4}" >build/web/last-navbake.log 2>&1 ||
    { tail -n 40 build/web/last-navbake.log >&2; exit 1; }
  rm -rf build/web/navmesh.new
  "$native/app/outpost-navbake" build/web/navmesh.new >>build/web/last-navbake.log ||
    { tail -n 20 build/web/last-navbake.log >&2; exit 1; }
  # Replaced only when something changed, so an unchanged surface does not link the page again.
  if ! diff -r -q build/web/navmesh build/web/navmesh.new >/dev/null 2>&1; then
    rm -rf build/web/navmesh && mv build/web/navmesh.new build/web/navmesh
  else
    rm -rf build/web/navmesh.new
  fi
fi
[ -f build/web/build.ninja ] || cmake --preset web -DOUTPOST_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset web --target outpost-web -j "${OUTPOST_WEB_JOBS:-4}" >build/web/last-build.log 2>&1 ||
  { tail -n 40 build/web/last-build.log >&2; exit 1; }
if [ "${1:-}" = "--serve" ]; then
  exec node tools/web-serve.mjs build/web/app/web "${2:-8080}" "${OUTPOST_WEB_HOST:-127.0.0.1}"
fi
