#!/usr/bin/env bash
# Builds the hub as a subproject of tests/subproject (a tiny outer project) in
# build/subproject, and runs its program: every CMake path must be the project's own.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "=== the hub as a subproject ==="
cmake -S tests/subproject -B build/subproject -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/subproject -j "$(nproc)" --target embedded_hub
build/subproject/embedded_hub
