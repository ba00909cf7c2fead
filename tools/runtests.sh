#!/bin/sh
# Runs every test of the build in $ZRV_BUILD (default build/); tests that
# need a display get Xvfb.
set -e
cd "$(dirname "$0")/.."
BUILD="${ZRV_BUILD:-build}"
if [ -z "$DISPLAY" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
fi
exec ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
