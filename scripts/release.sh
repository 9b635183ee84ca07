#!/usr/bin/env bash
# Release package: builds QUORVALE.DLL, MakeKeyT.exe and the two programs in Release mode
# (optimised, unused sections dropped), strips them, and writes
# build/release/Quorvale-<version>.zip with the include file, the declaration files, a sample
# Quorvale.Cfg, the user's guide as HTML with its pictures and README.txt. The debug
# information of each program goes into build/release/Quorvale-<version>-debug/ (linked from
# the stripped file by name, so a debugger finds it there), not into the zip.
#
#   bash scripts/release.sh                 # version of the build (CMakeLists.txt)
#   QV_VERSION=1.2.0.0 bash scripts/release.sh
#   QV_RELEASE_OPT=-Os bash scripts/release.sh   # the smallest DLL, at a cost in speed
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

bash "$QV_ROOT/scripts/setup.sh"

default_version=$(sed -n 's/^set(QV_VERSION "\([0-9.]*\)".*/\1/p' "$QV_ROOT/CMakeLists.txt")
version=${QV_VERSION:-$default_version}
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "release: QV_VERSION must be major.minor.patch.build, not '$version'" >&2
  exit 1
fi
build=$QV_ROOT/build/release-win
out=$QV_ROOT/build/release
name=Quorvale-$version
objcopy=i686-w64-mingw32-objcopy

echo "=== release $version: configure and build (Release, ${QV_RELEASE_OPT:--O2}, $build)"
# -O2 by default: -Os gives a DLL a third smaller but calls 1.4 to 2 times slower. -g only to
# split it off below; the sections let the linker drop what nobody calls.
opt=${QV_RELEASE_OPT:--O2}
cmake -S "$QV_ROOT" -B "$build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$QV_ROOT/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQV_VERSION="$version" \
  -DCMAKE_CXX_FLAGS_RELEASE="$opt -g -DNDEBUG -ffunction-sections -fdata-sections" \
  -DCMAKE_SHARED_LINKER_FLAGS_RELEASE="-Wl,--gc-sections" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-Wl,--gc-sections" >/dev/null
cmake --build "$build" -j"$QV_JOBS" --target quorvale MakeKeyT Test_Quorvale Calverin

echo "=== package $name"
stage=$out/stage/$name
debug=$out/$name-debug
rm -rf "$out/stage" "$debug" "$out/$name.zip"
mkdir -p "$stage/pictures" "$debug"
for program in QUORVALE.DLL MakeKeyT.exe Test_Quorvale.exe Calverin.exe; do
  cp "$build/bin/$program" "$debug/$program"
  "$objcopy" --only-keep-debug "$debug/$program" "$debug/$program.debug"
  "$objcopy" --strip-all "$debug/$program" "$stage/$program"
  (cd "$debug" && "$objcopy" --add-gnu-debuglink="$program.debug" "$stage/$program")
  rm "$debug/$program"
done
cp "$QV_ROOT/library/kit/QUORVALE.INC" "$QV_ROOT/examples/TestKeyT.Txt" "$QV_ROOT/timedemo/TimeKeyT.Txt" \
   "$QV_ROOT/docs/Quorvale.Cfg" "$stage/"
cp "$QV_ROOT"/docs/pictures/*.png "$stage/pictures/"
# The guide's own first heading gives way to a title with the version; wide enough for the
# 106-column lines of the examples.
printf '<style>body { max-width: 64em; }</style>\n' > "$out/stage/wide.html"
tail -n +2 "$QV_ROOT/docs/guide.md" |
  pandoc --from=gfm --to=html5 --standalone --toc --toc-depth=2 --include-in-header="$out/stage/wide.html" \
    --metadata title="Quorvale $version: user's guide" --output "$stage/Guide.html"
rm "$out/stage/wide.html"

dll_bytes=$(stat -c %s "$stage/QUORVALE.DLL")
sed -e "s/@VERSION@/$version/g" -e "s/@DLL_BYTES@/$dll_bytes/g" "$QV_ROOT/docs/README.txt.in" |
  sed 's/$/\r/' > "$stage/README.txt"
# Text files for Windows editors: CR LF line ends.
for text in QUORVALE.INC TestKeyT.Txt TimeKeyT.Txt Quorvale.Cfg; do
  sed -i 's/\r$//; s/$/\r/' "$stage/$text"
done

(cd "$out/stage" && TZ=UTC zip -q -r -X "$out/$name.zip" "$name")
rm -rf "$out/stage"
echo "=== wrote $out/$name.zip ($(stat -c %s "$out/$name.zip") bytes)"
echo "    QUORVALE.DLL: $dll_bytes bytes; debug information in $debug/"
