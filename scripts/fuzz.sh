#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (16 when present, else 14) in
# build/fuzz and runs each for SECONDS_PER_TARGET (default 20) on a temporary copy of its
# seed corpus, so the tree keeps only the seeds. Prints one summary line a target and
# exits non-zero when any target crashed (the input is kept in build/fuzz/artifacts).
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
dorvel_ensure_packages

seconds=${1:-20}
targets=(json_record preferences image_decoder)

cxx=
for version in 16 14; do
  if command -v "clang++-$version" >/dev/null; then
    cxx=clang++-$version
    break
  fi
done
if [ -z "$cxx" ]; then
  echo "fuzz: neither clang++-16 nor clang++-14 is installed" >&2
  exit 1
fi

build=build/fuzz
mkdir -p "$build"
if ! { cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" -j 6; } >"$build/build.log" 2>&1; then
  tail -40 "$build/build.log" >&2
  echo "fuzz: the build failed (log: $build/build.log)" >&2
  exit 1
fi

# Scratch space on tmpfs when there is one: the preferences target saves a file each run.
scratch_root=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
work=$(mktemp -d "$scratch_root/dorvel-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$build/artifacts"
mkdir -p "$build/artifacts"

failed=0
for target in "${targets[@]}"; do
  corpus=$work/corpus/$target
  mkdir -p "$corpus" "$work/tmp/$target"
  cp fuzz/corpus/"$target"/* "$corpus"/
  dict=()
  [ "$target" != image_decoder ] && dict=(-dict=fuzz/json.dict)
  log=$build/$target.log
  status=ok
  TMPDIR=$work/tmp/$target "$build/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" \
    >"$log" 2>&1 || status=CRASH
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1) || true
  coverage=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -1 | cut -d' ' -f2)
  echo "fuzz $target: $status, ${runs:-?} runs in ${seconds} s, coverage ${coverage:-?}," \
       "corpus $(ls fuzz/corpus/"$target" | wc -l) -> $(ls "$corpus" | wc -l) inputs"
  if [ "$status" != ok ]; then
    failed=1
    echo "  log: $log; input: $(ls "$build/artifacts/$target-"* 2>/dev/null | head -1)"
    grep -A 30 -m 1 -E '^==[0-9]+==ERROR|runtime error|deadly signal|timeout after' "$log" | sed 's/^/  /' || true
  fi
done
exit $failed
