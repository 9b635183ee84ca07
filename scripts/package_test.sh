#!/usr/bin/env bash
# End-to-end test of the release package: makes it with release.sh (unless QV_PACKAGE names a
# zip already made), unpacks it into an empty directory, and with a fresh Wine prefix runs from
# there the example suite Test_Quorvale.exe unattended and MakeKeyT.exe on TestKeyT.Txt, as a
# user who unpacked the zip would. Also checks the DLL's version resource and that the DLL and
# the programs import nothing but Windows system DLLs. Exits non-zero on any failure.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
QV_PACKAGE_TIMEOUT=${QV_PACKAGE_TIMEOUT:-300}

default_version=$(sed -n 's/^set(QV_VERSION "\([0-9.]*\)".*/\1/p' "$QV_ROOT/CMakeLists.txt")
version=${QV_VERSION:-$default_version}
zip_file=${QV_PACKAGE:-$QV_ROOT/build/release/Quorvale-$version.zip}
if [ -z "${QV_PACKAGE:-}" ]; then
  bash "$QV_ROOT/scripts/release.sh" || { echo "package: release.sh failed" >&2; exit 1; }
fi

work=$(mktemp -d /tmp/qv-package.XXXXXX)
failures=0
fail() { echo "package: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package: ok: $*"; }
cleanup() { qv_stop_wine; qv_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT

unzip -q "$zip_file" -d "$work/unpacked" || { echo "package: cannot unpack $zip_file" >&2; exit 1; }
pkg=$work/unpacked/Quorvale-$version
[ -d "$pkg" ] || { echo "package: no folder Quorvale-$version in the zip" >&2; exit 1; }

for f in QUORVALE.DLL QUORVALE.INC MakeKeyT.exe Test_Quorvale.exe TestKeyT.Txt Calverin.exe TimeKeyT.Txt \
         Quorvale.Cfg Guide.html README.txt pictures/window_message.png; do
  [ -s "$pkg/$f" ] && pass "has $f" || fail "no $f in the package"
done
grep -q "Quorvale $version" "$pkg/README.txt" && pass "README.txt names version $version" || fail "README.txt without the version"
# Every picture the guide shows is in the package.
for picture in $(grep -a -o 'src="pictures/[^"]*"' "$pkg/Guide.html" | sed 's/src="//; s/"$//' | sort -u); do
  [ -s "$pkg/$picture" ] || fail "Guide.html shows $picture, which the package lacks"
done

# The DLL: small, stripped, with its version, importing only system DLLs.
dll_bytes=$(stat -c %s "$pkg/QUORVALE.DLL")
[ "$dll_bytes" -le 1048576 ] && pass "QUORVALE.DLL is $dll_bytes bytes" || fail "QUORVALE.DLL is $dll_bytes bytes (over 1 MB)"
sections=$(i686-w64-mingw32-objdump -h "$pkg/QUORVALE.DLL")
if echo "$sections" | grep -q '\.debug_'; then fail "QUORVALE.DLL holds debug sections"; fi
echo "$sections" | grep -q '\.gnu_debuglink' && pass "QUORVALE.DLL names its separate debug information" ||
  fail "QUORVALE.DLL has no .gnu_debuglink"
found=$(python3 - "$pkg/QUORVALE.DLL" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
at = data.find(struct.pack('<I', 0xFEEF04BD))  # the fixed file information's signature
if at < 0:
    print('none'); sys.exit()
ms, ls = struct.unpack_from('<II', data, at + 8)
text = 'FileVersion'.encode('utf-16-le') in data and 'ProductVersion'.encode('utf-16-le') in data
print('%d.%d.%d.%d%s' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF, '' if text else ' (no version strings)'))
PY
)
[ "$found" = "$version" ] && pass "version resource $found" || fail "version resource '$found', not $version"
allowed='^(KERNEL32|USER32|GDI32|OLEAUT32|OLE32|COMCTL32|VERSION|ADVAPI32|SHELL32|MSVCRT)\.DLL$'
for program in QUORVALE.DLL MakeKeyT.exe Test_Quorvale.exe Calverin.exe; do
  imports=$(i686-w64-mingw32-objdump -p "$pkg/$program" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z' | sort -u)
  bad=$(echo "$imports" | grep -v -E "$allowed" | grep -v '^QUORVALE\.DLL$' || true)
  if [ "$program" = QUORVALE.DLL ] && echo "$imports" | grep -q '^QUORVALE\.DLL$'; then bad="$bad QUORVALE.DLL"; fi
  [ -z "$bad" ] && pass "$program imports only system DLLs: $(echo $imports)" || fail "$program imports $bad"
done

# Run from the unpacked folder, with a prefix nobody used before.
qv_start_xvfb || exit 1
export QV_WINEPREFIX=$work/wineprefix
# shellcheck source=../cmake/wine-env.sh
source "$QV_ROOT/cmake/wine-env.sh"
qv_wine_env "$work" && qv_wine_start || { echo "package: cannot start Wine" >&2; exit 1; }

# The sample configuration as shipped, with nobody at the screen.
printf 'Unattended,1\r\n' >> "$pkg/Quorvale.Cfg"
start=$(date +%s)
(cd "$pkg" && timeout --kill-after=10 "$QV_PACKAGE_TIMEOUT" wine Test_Quorvale.exe)
rc=$?
echo "package: Test_Quorvale.exe ended with $rc after $(( $(date +%s) - start )) s"
[ $rc = 0 ] && pass "Test_Quorvale.exe exit code 0" || fail "Test_Quorvale.exe exit code $rc"
# The closing lines: the suite's last call, then the review line of its stop.
last_lines() { sed 's/\r$//' "$1" | grep -v '^$' | tail -n 2 | paste -sd '|'; }
first_log=$(last_lines "$pkg/Quorvale_Log.Txt" 2>/dev/null)
second_log=$(last_lines "$pkg/PBMAIN_Log.Txt" 2>/dev/null)
[[ $first_log == "End_TestQuorvale:[Message] : [ 1 /"*"End of Test|Unattended:[Attention] DebugL Attention wait : Label: End_TestQuorvale => Continue" ]] &&
  pass "Quorvale_Log.Txt closes with: $first_log" || fail "Quorvale_Log.Txt closes with '$first_log'"
[[ $second_log == "End_DebugT:[Message] : [ 1 /"*"End examples Test DebugT|Unattended:[Attention] DebugL Attention wait : Label: End_DebugT => Continue" ]] &&
  pass "PBMAIN_Log.Txt closes with: $second_log" || fail "PBMAIN_Log.Txt closes with '$second_log'"
grep -q '^Unattended:\[List\] Make Key T ' "$pkg/PBMAIN_Log.Txt" && pass "the key table was answered unattended" ||
  fail "no review line of the key table"

rm -f "$pkg/TestKeyT.Txt.MKT"
(cd "$pkg" && timeout --kill-after=10 120 wine MakeKeyT.exe TestKeyT.Txt Cy_Test > "$work/key.out" 2> "$work/key.err")
rc=$?
key=$(sed 's/\r$//' "$work/key.out")
[ $rc = 0 ] && pass "MakeKeyT.exe exit code 0" || fail "MakeKeyT.exe exit code $rc: $(cat "$work/key.err")"
[[ $key == "[Cy_Test*&>Ca,[Cy_TypA*?>Aa,-??>Pad1,-?>Pad2,*&>Ab,"*",*&&>Cr]" ]] && pass "MakeKeyT.exe printed the key of Cy_Test" ||
  fail "MakeKeyT.exe printed '$key'"
head -c 26 "$pkg/TestKeyT.Txt.MKT" | grep -q '^Cy_Test\$ = "\[Cy_Test\*&>Ca,' && pass "TestKeyT.Txt.MKT written" ||
  fail "TestKeyT.Txt.MKT: '$(head -c 40 "$pkg/TestKeyT.Txt.MKT" 2>/dev/null)'"
(cd "$pkg" && timeout --kill-after=10 120 wine MakeKeyT.exe NoSuchFile.Txt Cy_Test > "$work/nofile.out" 2>&1)
rc=$?
[ $rc = 1 ] && pass "MakeKeyT.exe on a missing file: exit code 1" || fail "MakeKeyT.exe on a missing file: exit code $rc"

if [ $failures -gt 0 ]; then
  echo "package: $failures check(s) FAILED"
  exit 1
fi
echo "package: every check passed ($zip_file)"
