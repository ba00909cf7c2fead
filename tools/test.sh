#!/bin/sh
# Builds everything and runs every test; tests that need a display get Xvfb.
set -e
cd "$(dirname "$0")/.."
./tools/build.sh
exec ./tools/runtests.sh
