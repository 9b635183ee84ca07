#!/usr/bin/env bash
# Pictures of the library's windows for the README: builds the Windows programs, runs the
# picture taker (docs/pictures/take_pictures.cpp) under Wine and Xvfb, which runs the example
# suite and the date-time demonstration, answers their windows and saves each kind of window,
# then turns the pictures into PNG files in docs/pictures/.
#
#   bash scripts/pictures.sh
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$QV_ROOT/scripts/setup.sh" || exit 1
cleanup() { qv_stop_wine; qv_stop_xvfb; }
trap cleanup EXIT

qv_configure_windows && cmake --build "$QV_WIN_BUILD" -j"$QV_JOBS" || exit 1
run_dir=$QV_WIN_BUILD/pictures
rm -rf "$run_dir"
mkdir -p "$run_dir/shots"
cp "$QV_ROOT/examples/TestKeyT.Txt" "$QV_ROOT/timedemo/TimeKeyT.Txt" "$run_dir/"

qv_start_xvfb || exit 1
qv_start_wine || exit 1
(cd "$run_dir" && timeout --kill-after=10 900 "$QV_ROOT/cmake/wine-run.sh" \
  "$QV_WIN_BUILD/bin/take_pictures.exe" "Z:${run_dir//\//\\}\\shots")
rc=$?

mkdir -p "$QV_ROOT/docs/pictures"
for bmp in "$run_dir"/shots/*.bmp; do
  [ -f "$bmp" ] || continue
  png=$QV_ROOT/docs/pictures/$(basename "$bmp" .bmp).png
  python3 "$QV_ROOT/scripts/bmp_to_png.py" "$bmp" "$png" && echo "wrote $png"
done
exit $rc
