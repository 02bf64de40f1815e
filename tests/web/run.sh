#!/usr/bin/env bash
# Runs the browser tests of the injected page scripts in headless Chromium.
# As root it installs what is missing; otherwise it prints the one apt-get line to run and fails.
# CHROMIUM_PATH picks another Chromium binary than the one on PATH.
set -euo pipefail
cd "$(dirname "$0")"

missing=()
if [ -z "${CHROMIUM_PATH:-}" ] && ! command -v chromium >/dev/null 2>&1; then
  missing+=(chromium)
fi
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing Debian packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "The browser tests need Node 20 or later; found $(node --version)." >&2
  exit 1
fi

# Install the locked playwright-core when it is absent or differs from the lock.
if ! node -e '
  const want = require("./package-lock.json").packages["node_modules/playwright-core"].version;
  const have = require("./node_modules/playwright-core/package.json").version;
  process.exit(want === have ? 0 : 1);
' 2>/dev/null; then
  npm ci --no-audit --no-fund
fi

node --test
