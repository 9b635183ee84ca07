#!/usr/bin/env bash
# Main job: builds everything, runs the example suite Test_Quorvale.exe under Wine from start
# to end with nobody at the screen ("Unattended,1" in its Quorvale.Cfg: the library's windows
# answer by themselves and say so in the log), and prints the log files and the key file it
# wrote. Exits non-zero when the program fails, does not end, or writes no log.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
QV_MAIN_TIMEOUT=${QV_MAIN_TIMEOUT:-300}

bash "$QV_ROOT/scripts/setup.sh" || exit 1
cleanup() { qv_stop_wine; qv_stop_xvfb; }
trap cleanup EXIT

echo "=== build (native and Windows)"
qv_configure_native && cmake --build "$QV_NATIVE_BUILD" -j"$QV_JOBS" || exit 1
qv_configure_windows && cmake --build "$QV_WIN_BUILD" -j"$QV_JOBS" || exit 1
program=$QV_WIN_BUILD/bin/Test_Quorvale.exe
[ -f "$program" ] || { echo "Test_Quorvale.exe was not built" >&2; exit 1; }

# A fresh run directory: the program reads Quorvale.Cfg and TestKeyT.Txt from it and writes
# its log files and the key file there.
run_dir=$QV_WIN_BUILD/run
rm -rf "$run_dir"
mkdir -p "$run_dir"
cp "$QV_ROOT/examples/TestKeyT.Txt" "$run_dir/"
printf "' The main job: nobody at the screen.\r\nUnattended,1\r\n" > "$run_dir/Quorvale.Cfg"

echo "=== run Test_Quorvale.exe under Wine (in $run_dir)"
qv_start_xvfb || exit 1
qv_start_wine || exit 1
start=$(date +%s)
(cd "$run_dir" && timeout --kill-after=10 "$QV_MAIN_TIMEOUT" \
  "$QV_ROOT/cmake/wine-run.sh" "$program")
rc=$?
if [ $rc = 124 ] || [ $rc = 137 ]; then echo "Test_Quorvale.exe did not finish within $QV_MAIN_TIMEOUT s" >&2; fi
echo "Test_Quorvale.exe exit code: $rc ($(( $(date +%s) - start )) s)"

for file in Quorvale_Log.Txt PBMAIN_Log.Txt TestKeyT.Txt.MKT; do
  echo "=== $file"
  if [ -f "$run_dir/$file" ]; then
    sed 's/\r$//' "$run_dir/$file"
  else
    echo "(not written)"
    [ $rc = 0 ] && rc=1
  fi
done
exit $rc
