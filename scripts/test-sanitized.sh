#!/bin/sh
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs every test there but the long runs labelled soak; any report fails the
# run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-sanitize}
jobs=${JOBS:-$(nproc)}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DVELLUMINE_SANITIZE=ON -DVELLUMINE_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

# Full stacks at allocation, so that leaks can be told apart by the library that made them; the
# X keyboard library copies names with strndup past their end, which is not the program's fault.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0:intercept_strndup=0"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -LE soak
