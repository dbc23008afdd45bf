#!/usr/bin/env bash
# Builds the native unit tests (the program's and the core module's) with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-san/ and runs
# them: a memory error, a leak in our code or undefined behaviour fails the
# test it happens in. The whole-program tests under a display are left to
# the ordinary build. Prints ctest's summary line.
set -uo pipefail
cd "$(dirname "$0")/.."

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# Reports that stop the process at the first finding, with where it came from.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [[ ! -f build-san/build.ninja ]]; then
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null ||
    { echo "sanitized build: configure failed"; exit 1; }
fi
nice cmake --build build-san --target unit_tests core_tests || { echo "sanitized build: build failed"; exit 1; }
cd build-san && timeout 2400 ctest --output-on-failure --timeout 600 -j "$(nproc)" -LE 'desktop|browser' \
  -E '_NOT_BUILT'
