#!/usr/bin/env bash
# All tests: the native unit tests, the fuzz targets of the core, the Windows tests of
# QUORVALE.DLL under Wine, then the release package end to end.
# Exits non-zero when anything fails.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$QV_ROOT/scripts/setup.sh" || exit 1

failed=()
cleanup() { qv_stop_wine; qv_stop_xvfb; }
trap cleanup EXIT

echo "=== native: configure and build"
if qv_configure_native && cmake --build "$QV_NATIVE_BUILD" -j"$QV_JOBS"; then
  echo "=== native: tests"
  ctest --test-dir "$QV_NATIVE_BUILD" --no-tests=error --output-on-failure -j"$QV_JOBS" || failed+=("native tests")
else
  failed+=("native build")
fi

# The native tests once more in a build of their own under AddressSanitizer and
# UndefinedBehaviorSanitizer (with out-of-range float to integer conversions): any report
# fails the test that met it. Only the test program is built (no benchmarks), at -O1 and with
# clang where there is one (it builds this in half the time), to keep the time small.
echo "=== native: tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitized=$QV_ROOT/build/native-asan
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
if cmake -S "$QV_ROOT" -B "$sanitized" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug \
     -DCMAKE_CXX_COMPILER="$(command -v clang++-14 || command -v clang++ || command -v c++)" \
     -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer $sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null &&
   cmake --build "$sanitized" -j"$QV_JOBS" --target qv_native_tests; then
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$sanitized" --no-tests=error --output-on-failure -j"$QV_JOBS" ||
    failed+=("native tests under sanitizers")
else
  failed+=("native build with sanitizers")
fi

# Every fuzz target for about 20 s; any finding fails the run.
bash "$QV_ROOT/scripts/fuzz.sh" "${QV_FUZZ_SECONDS:-20}" || failed+=("fuzz")

echo "=== windows: configure and build"
if qv_configure_windows && cmake --build "$QV_WIN_BUILD" -j"$QV_JOBS"; then
  echo "=== windows: tests under Wine"
  if qv_start_xvfb && qv_start_wine; then
    # One at a time: the tests share one desktop, its focus and its mouse.
    ctest --test-dir "$QV_WIN_BUILD" --no-tests=error --output-on-failure -j1 || failed+=("windows tests")
  else
    failed+=("wine start")
  fi
  cleanup
else
  failed+=("windows build")
fi

# The release package as a user gets it: Release build, zip, unpacked and run in a fresh
# Wine prefix.
echo "=== release package: build and end-to-end test"
bash "$QV_ROOT/scripts/package_test.sh" || failed+=("release package")

if [ ${#failed[@]} -gt 0 ]; then
  echo "=== FAILED: ${failed[*]}"
  exit 1
fi
echo "=== all tests passed"
