#!/usr/bin/env bash
# The Windows build: cross-compiled with mingw-w64, its unit tests run under
# Wine on a console that tmux gives it, then the end-to-end scripts in
# tests/win32/. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${GLYPHDESK_WIN32_BUILD:-$root/build-win32}
start=$(date +%s)

# GLYPHDESK_WIN32_BUILD_TYPE (default Release), GLYPHDESK_WERROR (default
# OFF) and GLYPHDESK_WIN32_JOBS (default: every processor) shape the build.

# Tools: installed when missing.
need=()
command -v wine >/dev/null || need+=(wine)
command -v tmux >/dev/null || need+=(tmux)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64)
command -v cmake >/dev/null || need+=(cmake)
command -v localedef >/dev/null || need+=(locales)
command -v python3 >/dev/null || need+=(python3)  # the differential test
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  echo "windows: installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

echo "windows: cross build into $build"
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE="${GLYPHDESK_WIN32_BUILD_TYPE:-Release}" \
  -DGLYPHDESK_WERROR="${GLYPHDESK_WERROR:-OFF}" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j"${GLYPHDESK_WIN32_JOBS:-$(nproc)}" >"$build/build.log" 2>&1 ||
  { grep -E "error|warning" "$build/build.log" | head -50; tail -20 "$build/build.log"; exit 1; }

# shellcheck source=../tests/win32/wine_console.sh
. "$root/tests/win32/wine_console.sh"
wine_setup

echo "windows: unit tests under $(wine --version)"
log="$WINE_TMP/unit.log"
xml="$WINE_TMP/unit.xml"
WINE_OUTPUT=$log wine_start unit "$WINE_TMP" "$build/bin/glyphdesk_tests.exe" \
  "--gtest_output=xml:$(winepath -w "$xml")"
if ! rc=$(wine_wait unit 240); then
  echo "windows: the unit tests did not end within 240 s"
  cat "$log" || true
  exit 1
fi
sed -e 's/\r$//' "$log" | grep -E '^\[  (FAILED|SKIPPED) |Failure|^\[==========\]|^\[  PASSED' || true
total=0 failed=0 skipped=0
if [ -f "$xml" ]; then
  summary=$(grep -m1 '<testsuites ' "$xml")
  count() { sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p" <<<"$summary"; }
  total=$(count tests)
  failed=$(($(count failures) + $(count errors)))
  skipped=$(grep -c '<skipped' "$xml" || true)
  echo "windows: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
else
  echo "windows: the unit tests wrote no result file"
  failed=1
fi
status=0
if [ "$rc" != 0 ] || [ "$failed" != 0 ]; then
  tail -80 "$log"
  status=1
fi

passed=$((total - failed - skipped))
if [ "$passed" -lt 0 ]; then passed=0; fi
# A script that reads the listings Wine's dir writes names the locales it is
# run in on a line "# wine-locales: zh_CN C" (C: Wine as an English system,
# whose dir lays its lines out otherwise); every other script runs in the
# locale GLYPHDESK_WINE_LOCALE names, zh_CN by default.
for script in "$root"/tests/win32/*_test.sh; do
  [ -e "$script" ] || continue
  locales=$(sed -n 's/^# wine-locales: //p' "$script" | head -1)
  for locale in ${locales:-${GLYPHDESK_WINE_LOCALE:-zh_CN}}; do
    echo "windows: $(basename "$script") ($locale)"
    script_status=0
    output=$(GLYPHDESK_WINE_LOCALE=$locale GLYPHDESK_EXE="$build/bin/glyphdesk.exe" \
      bash "$script" 2>&1) || script_status=$?
    echo "$output"
    # Each script closes with "NAME: N passed, N failed".
    counts=$(tail -1 <<<"$output" | sed -n 's/.*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p')
    if [ -n "$counts" ]; then
      passed=$((passed + ${counts% *}))
      failed=$((failed + ${counts#* }))
    fi
    if [ "$script_status" != 0 ]; then
      status=1
      # A script that failed without counting a failure (one that died before
      # its closing line, say) counts as one.
      if [ -z "$counts" ] || [ "${counts#* }" = 0 ]; then failed=$((failed + 1)); fi
    fi
  done
done

echo "windows: done in $(($(date +%s) - start)) s"
echo "windows: $passed passed, $failed failed, $skipped skipped"
exit $status
