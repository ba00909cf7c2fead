#!/bin/sh
# Builds everything once more with AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-asan/ and runs every test there. Any finding fails
# its test: the first error stops the program, and leaks count, except the
# ones inside system libraries that tools/lsan.supp names.
set -e
cd "$(dirname "$0")/.."
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The suppressions match by function and library name, which needs the slow
# unwinder above (system libraries have no frame pointers); with it Mesa's
# llvmpipe hangs in its compiler threads, so render with softpipe.
export GALLIUM_DRIVER=softpipe
ZRV_BUILD=build-asan exec ./tools/test.sh -DZRV_SANITIZE=ON -DZRV_BENCHMARKS=OFF
