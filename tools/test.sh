#!/bin/sh
# Builds everything and runs every test; tests that need a display get Xvfb.
# Arguments go to CMake (for example -DZRV_SANITIZE=ON), ZRV_BUILD names the
# build folder (default build/).
set -e
cd "$(dirname "$0")/.."
./tools/build.sh "$@"
BUILD="${ZRV_BUILD:-build}"
if [ -z "$DISPLAY" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
fi
exec ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
