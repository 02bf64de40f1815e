#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when any is missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -euo pipefail

DORVEL_PACKAGES=(
  g++ cmake ninja-build pkg-config ca-certificates curl
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libcpp-httplib-dev libbullet-dev
  openssl
  libpng-dev libjpeg62-turbo-dev
  clang-14 libclang-rt-14-dev
)

# The desktop host (dorvel-hub --window) and its suite under a virtual display; installed only
# by the scripts that need them (scripts/desktop-test.sh, scripts/demo.sh --window).
DORVEL_DESKTOP_PACKAGES=(
  libgtk-4-dev libwebkitgtk-6.0-dev libepoxy-dev
  xvfb xauth
)

dorvel_missing_packages() {
  local missing=()
  for p in "${DORVEL_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

# dorvel_ensure_packages [EXTRA-PACKAGE ...]: the build's packages and the extra ones.
dorvel_ensure_packages() {
  local missing
  missing=$(dorvel_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing Debian packages. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}
