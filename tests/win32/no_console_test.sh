#!/usr/bin/env bash
# glyphdesk.exe under Wine with no console (no terminal, standard input from
# /dev/null): the first key read stops the program with a message on standard
# error and exit code 1, instead of waiting for ever.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/no_console_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"
wine_setup

work="$WINE_TMP/work"
mkdir -p "$work"
rc=0
(cd "$work" && timeout 60 env "${WINE_ENV[@]}" wine "$exe" </dev/null >"$WINE_TMP/out" 2>"$WINE_TMP/err") ||
  rc=$?
failures=0
if [ "$rc" != 1 ]; then
  echo "FAILED: exit code $rc, not 1 (124: it did not end within 60 s)"
  failures=$((failures + 1))
fi
if ! grep -q "glyphdesk: standard input is not a console" "$WINE_TMP/err"; then
  echo "FAILED: no message on standard error; it holds:"
  sed 's/^/  | /' "$WINE_TMP/err"
  failures=$((failures + 1))
fi
echo "no_console_test: $((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
