#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each on its seed corpus fuzz/corpus/<target> for ZRV_FUZZ_SECONDS (default
# 30). A crash fails the script and leaves its input in build-fuzz/crashes/.
set -e
cd "$(dirname "$0")/.."
./tools/setup.sh
BUILD=build-fuzz
SECONDS_EACH="${ZRV_FUZZ_SECONDS:-30}"
cmake -S . -B "$BUILD" -DZRV_FUZZ=ON -DZRV_BENCHMARKS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" --target fuzzers -j "$(nproc)"
mkdir -p "$BUILD/crashes"
for seeds in fuzz/corpus/*/; do
    target=$(basename "$seeds")
    # new inputs go to the build's own corpus, never into the seeds
    mkdir -p "$BUILD/corpus/$target"
    log="$BUILD/fuzz_$target.log"
    echo "fuzz: $target for $SECONDS_EACH s"
    if ! "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 \
        -artifact_prefix="$BUILD/crashes/$target-" "$BUILD/corpus/$target" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz: $target failed; the input is in $BUILD/crashes/"
        exit 1
    fi
    grep "^Done" "$log"
done
