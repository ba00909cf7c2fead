#!/bin/sh
# Builds everything once more with AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-asan/ and runs every test there. Any finding fails
# its test: the first error stops the program, and leaks count, except the
# ones inside system libraries that tools/lsan.supp names.
set -e
cd "$(dirname "$0")/.."
export ZRV_BUILD=build-asan
./tools/build.sh -DZRV_SANITIZE=ON -DZRV_SHARED_LIBS=ON -DZRV_BENCHMARKS=OFF

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Mesa's GL driver keeps caches in its globals and is unloaded when the
# display closes, before the leak check runs, so what they hold would look
# leaked. Preloaded, the driver stays until the end.
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
if [ -f "$driver" ]; then
    export LD_PRELOAD="$driver"
fi
exec ./tools/runtests.sh
