#!/bin/sh
# Installs what is missing, configures and builds into build/ (or $ZRV_BUILD).
set -e
cd "$(dirname "$0")/.."
./tools/setup.sh
BUILD="${ZRV_BUILD:-build}"
cmake -S . -B "$BUILD" "$@" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
