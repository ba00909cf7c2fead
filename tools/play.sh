#!/bin/sh
# Builds the game and starts it on the bundled demo.
set -e
cd "$(dirname "$0")/.."
./tools/build.sh -DZRV_BENCHMARKS=OFF
exec ./build/Game/zorvan
