#!/usr/bin/env bash
# Builds the app and runs its demo headless. Extra arguments go to dorvel-hub (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
dorvel_ensure_packages

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target dorvel-hub
exec build/default/dorvel-hub "$@"
