#!/usr/bin/env bash
# glyphdesk.exe run from the command line under Wine, started by
# "wine cmd /c" with no console (standard input from /dev/null, output into
# files): each command's exit code, its JSON in UTF-8 with a Chinese file
# name, its GBK lines, and a second run that changes nothing.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/cli_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
test_fonts=$(dirname "$(dirname "$exe")")/test_fonts
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

failures=0
passes=0
need_test_fonts cli_test
wine_setup

wine_fonts_aside
cp "$exe" "$work/glyphdesk.exe"
cp "$test_fonts/GdProbe-1.ttf" "$work/探针1.ttf"
cp "$test_fonts/readme.ttf" "$work/readme.ttf"


# run ARGS...: "wine cmd /c glyphdesk.exe ARGS..." in the work folder, for
# at most RUN_SECONDS (60) seconds; sets
# STATUS, OUT (standard output as it came) and ERR (standard error from GBK,
# without Wine's own lines).
run() {
  STATUS=0
  (cd "$work" && timeout "${RUN_SECONDS:-60}" env "${WINE_ENV[@]}" wine cmd /c glyphdesk.exe "$@" \
    </dev/null >"$WINE_TMP/out" 2>"$WINE_TMP/err") || STATUS=$?
  OUT=$(tr -d '\r' <"$WINE_TMP/out")
  ERR=$(iconv -f CP936 -t UTF-8 -c <"$WINE_TMP/err" | tr -d '\r' | grep -v '^wine: ' || true)
}

run --version
check "--version" "$STATUS $OUT" "0 GlyphDesk 1.0.0.0"
run "/?"
check "/?: exit" "$STATUS" 0
check "/?: exit codes in the help (GBK)" \
  "$(iconv -f CP936 -t UTF-8 <<<"$OUT" | grep -c '^  [0-3]  ')" 4
run frob
check "an unknown command: exit" "$STATUS" 2
check "an unknown command: its line" "$(head -1 <<<"$ERR")" "glyphdesk: 未知的命令：frob"

run add --json 探针1.ttf readme.ttf
check "add: exit" "$STATUS" 1
check "add: the font" "$(head -1 <<<"$OUT")" '{"name":"探针1.ttf","result":"added"}'
case $(tail -1 <<<"$OUT") in
  '{"name":"readme.ttf","result":"refused","reason":'*) passes=$((passes + 1)) ;;
  *) echo "FAILED: add: the text file: $(tail -1 <<<"$OUT")"; failures=$((failures + 1)) ;;
esac
check "add: copied" "$(cmp "$work/探针1.ttf" "$fonts/探针1.ttf" && echo same)" same
check "add: the text file not copied" "$(ls "$fonts" | grep -c readme || true)" 0
run add --json 探针1.ttf
check "add again" "$STATUS $OUT" '0 {"name":"探针1.ttf","result":"unchanged"}'
run list --json
check "list" "$STATUS $OUT" \
  '0 {"name":"探针1.ttf","size":'"$(stat -c %s "$work/探针1.ttf")"',"modified":"'"$(date +%F)"'","common_name":null,"registered":"GlyphDesk Probe Sans 1 (TrueType)"}'

# No deletion mode yet: delete refuses; with one stored it deletes.
run delete 探针1.ttf
check "delete without a mode: exit" "$STATUS" 1
printf '%s\r\n' '@echo off' 'set folder=%userprofile%\Application Data\Morvex\GlyphDesk' \
  'md "%folder%\DFonts"' 'type nul >"%folder%\Opinion.gdk"' >"$WINE_TMP/mode.bat"
(cd "$WINE_TMP" && env "${WINE_ENV[@]}" wine cmd /c mode.bat </dev/null >/dev/null 2>&1) || true
kept=$(dirname "$(find "$WINEPREFIX/drive_c/users" -name Opinion.gdk | head -1)")/DFonts
skipped=0
RUN_SECONDS=20 run delete --json 探针1.ttf
check "delete" "$STATUS $OUT" '0 {"name":"探针1.ttf","result":"deleted"}'
run delete --json 探针1.ttf
check "delete again" "$STATUS $OUT" '0 {"name":"探针1.ttf","result":"unchanged"}'
check "kept" "$(ls "$kept")" 探针1.ttf
run restore --all --json
check "restore --all" "$STATUS $OUT" '0 {"name":"探针1.ttf","result":"restored"}'
check "restore --all: registered" "$(run list --json; sed -n 's/.*"registered":"\([^"]*\)".*/\1/p' <<<"$OUT")" \
  "GlyphDesk Probe Sans 1 (TrueType)"
run restore 探针1.ttf
check "restore again: a line in GBK" "$STATUS $(iconv -f CP936 -t UTF-8 <<<"$OUT")" "0 无需改动：探针1.ttf"
check "no work file left" "$(ls "$work" | grep -v -e '^glyphdesk.exe$' -e '^探针1.ttf$' -e '^readme.ttf$' || true)" ""

if [ "$skipped" != 0 ]; then echo "cli_test: $skipped skipped (see SKIPPED above)"; fi
echo "cli_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
