#!/usr/bin/env bash
# Builds and runs every test: the C++ suites under each preset given, then the page
# scripts' browser suite. Usage: scripts/test.sh [preset ...]   (default: default)
# Presets: default, ci (warnings as errors), asan and asan-o2 (sanitizers at -O0 and -O2).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
dorvel_ensure_packages

presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(default)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "=== build and test: $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

scripts/check-subproject.sh
echo "=== page scripts in headless Chromium ==="
tests/web/run.sh
