#!/bin/sh
# Installs the Debian packages the build, the game and the tests need.
# Runs apt-get only when something is missing.
set -e

PACKAGES="build-essential cmake pkg-config git
libode-dev liblua5.1-0-dev libtinyxml-dev libogg-dev libvorbis-dev
libpng-dev zlib1g-dev libjpeg62-turbo-dev tcl8.6-dev
libsdl2-dev libgl-dev libepoxy-dev libfreetype-dev fonts-dejavu-core
libopenal-dev libzip-dev espeak-ng python3
libgtest-dev libgmock-dev libbenchmark-dev librecast-dev
xvfb xauth libgl1-mesa-dri mesa-utils
clang libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
