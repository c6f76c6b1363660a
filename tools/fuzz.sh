#!/usr/bin/env bash
# Builds the fuzz programs (preset `fuzz`, clang's libFuzzer) and runs each on its corpus:
#
#   tools/fuzz.sh [SECONDS] [TARGET...]   # SECONDS each (default 600), all targets by default
#
# Targets: scene console geometry navcache navpoly store notifications touchlayout replay (tests/fuzz/FuzzTargets.h).
# They run side by side, at most OUTPOST_FUZZ_JOBS at a time (default 6). Each reads its kept
# inputs (tests/fuzz/regressions/<target>), its seeds (the project's own files: scenes,
# scripts, the levels' navigation cache files, a save and a notifications file the game
# wrote) and the corpus earlier runs grew (build/fuzz/corpus/<target>, where new inputs go;
# OUTPOST_FUZZ_WORK=DIR puts it in DIR/<target> instead, as ./test does for its short run).
# A crash, a sanitizer report, a hang (past the target's time-out) or a leak is written to
# build/fuzz/findings/<target>/ (emptied when the target runs again); keep it under
# tests/fuzz/regressions/<target>/ once fixed.
# Prints, for each target, executions per second and findings; exits non-zero on any
# finding. Without clang's libFuzzer it says so and exits 0 (./test then skips fuzzing).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene console geometry navcache navpoly store notifications touchlayout replay)
jobs="${OUTPOST_FUZZ_JOBS:-6}"
work="${OUTPOST_FUZZ_WORK:-build/fuzz/corpus}"
# Findings and logs of this run beside the corpus folder (build/fuzz/findings, build/fuzz/logs).
out="$(dirname "$work")"

# libFuzzer comes with clang's runtime libraries (Debian: clang, libclang-rt-14-dev).
probe="$(mktemp -d)"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null 2>&1 || ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  rm -rf "$probe"
  echo "fuzz: skipped: clang++ with libFuzzer is not installed (Debian packages clang, libclang-rt-14-dev)"
  exit 0
fi
rm -rf "$probe"

if ! { [ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null; }; then echo "fuzz: configure failed"; exit 1; fi
cmake --build --preset fuzz -j "$(nproc)" >build/fuzz/build.log 2>&1 || { tail -n 30 build/fuzz/build.log; exit 1; }

bin=build/fuzz/tests/fuzz
# The targets write their files (a save, a scene) in the temporary folder: in memory where
# there is one, since the save's syncs to a disk would set the pace.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
rm -rf build/fuzz/seeds/navcache
OUTPOST_FUZZ_SEEDS=build/fuzz/seeds/navcache "$bin/fuzz_navcache" || exit 1

seeds_of() {
  case "$1" in
    scene) echo content/scenes tests/data/scenes ;;
    console) echo tests/data/scripts tests/fuzz/corpus/console ;;
    geometry) echo content/scenes tests/data/scenes ;;
    navcache) echo build/fuzz/seeds/navcache ;;
    navpoly) echo tests/fuzz/corpus/navpoly ;;
    store) echo tests/fuzz/corpus/store ;;
    notifications) echo tests/fuzz/corpus/notifications ;;
    touchlayout) echo tests/fuzz/corpus/touchlayout ;;
    replay) echo tests/fuzz/corpus/replay ;;
  esac
}
# Seconds one input may take: a scene or a script may load a whole level (its navigation mesh
# is built under the sanitizers).
timeout_of() { case "$1" in scene|console) echo 30 ;; *) echo 10 ;; esac; }
# Scripts are short: long mutants of the seeds (a kept input holds a 200 KB value) cost time
# and find nothing more.
options_of() { case "$1" in console) echo -max_len=16384 ;; esac; }

run() {
  local t="$1"
  rm -rf "${out:?}/findings/$t"
  mkdir -p "$work/$t" "$out/findings/$t" "$out/logs"
  # shellcheck disable=SC2046
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout="$(timeout_of "$t")" -rss_limit_mb=2560 $(options_of "$t") \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
    "$work/$t" "tests/fuzz/regressions/$t" $(seeds_of "$t") >"$out/logs/$t.log" 2>&1
}

pids=()
for t in "${targets[@]}"; do
  if [ ! -x "$bin/fuzz_$t" ]; then echo "fuzz: no target $t"; exit 1; fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$t" &
  pids+=($!)
done
wait "${pids[@]}"

found=0
for t in "${targets[@]}"; do
  log="$out/logs/$t.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: //p' "$log" | tail -n 1)"
  findings="$(find "$out/findings/$t" -type f | wc -l)"
  printf 'fuzz %-13s %8s execs, %6s execs/s, %s findings (%s)\n' "$t" "${execs:-?}" "${rate:-?}" "$findings" "$log"
  if [ "$findings" -gt 0 ] || ! grep -q '^Done \|^stat::number_of_executed_units' "$log"; then
    found=1
    grep -m 3 -E 'ERROR|runtime error|SUMMARY' "$log"
  fi
done
exit "$found"
