# Shared helpers of the end-to-end suites: a temporary drive C: and working
# folder per test, the real binaries, scripted keys and the screen log.
#
# Usage: source lib.sh BIN_FOLDER (or with GLYPHDESK_BIN set); then call the
# functions below. A suite that cannot run here says why and ends with
# SKIP_CODE, which ctest counts as skipped, never as passed.
set -euo pipefail

SKIP_CODE=77
BIN=${1:-${GLYPHDESK_BIN:-}}
[[ -n $BIN ]] || { echo "FAIL: no bin folder: give it as the first argument or in GLYPHDESK_BIN"; exit 1; }
BIN=$(cd "$BIN" && pwd)  # the tool runs from other folders
GLYPHDESK=$BIN/glyphdesk
[[ -x $GLYPHDESK ]] || { echo "FAIL: no $GLYPHDESK"; exit 1; }
[[ -x $BIN/glyphdesk-cmd ]] || { echo "FAIL: no $BIN/glyphdesk-cmd"; exit 1; }

ROOT=$(mktemp -d /tmp/glyphdesk-e2e.XXXXXX)
chmod 755 "$ROOT"
trap 'rm -rf "$ROOT"' EXIT
export GLYPHDESK_DRIVE_C=$ROOT/drive_c
export USERPROFILE='C:\Users\tester'
export COMPUTERNAME=E2E-PC
export GLYPHDESK_OPEN=true  # the desktop opener: do nothing, quietly
unset GLYPHDESK_FONTS
WORK=$ROOT/work
mkdir -p "$WORK"
SETTINGS="$GLYPHDESK_DRIVE_C/Users/tester/Application Data/Morvex/GlyphDesk"
FONTS=$GLYPHDESK_DRIVE_C/Windows/Fonts
# The fonts of the current user alone, which a run without administrator
# rights looks after.
USER_FONTS=$GLYPHDESK_DRIVE_C/Users/tester/AppData/Local/Microsoft/Windows/Fonts
LOG=$ROOT/screens.log
FAILURES=0
SKIPPED=()

# font_file FILE [MARK]: a font file the font library loads, at FILE: the
# next of the numbered test fonts (each its own registry value), MARK behind
# it so that files of one test differ. Ends the suite when the build could
# not make the test fonts.
FONT_TURN=0
font_file() {
  if [[ -n ${GLYPHDESK_TEST_FONTS_MISSING:-} || -z ${GLYPHDESK_TEST_FONTS:-} ]]; then
    echo "FAIL: ${GLYPHDESK_TEST_FONTS_MISSING:-GLYPHDESK_TEST_FONTS is not set}"
    exit 1
  fi
  FONT_TURN=$((FONT_TURN % 12 + 1))
  cat "$GLYPHDESK_TEST_FONTS/GdProbe-$FONT_TURN.ttf" >"$1"
  printf '%s' "${2:-}" >>"$1"
}

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

# skip REASON: the suite cannot run here at all.
skip() {
  echo "skipped: $*"
  exit "$SKIP_CODE"
}

# skip_part REASON: a part of the suite cannot run here; the rest goes on,
# and finish counts the suite as skipped unless something failed.
skip_part() {
  echo "skipped: $*"
  SKIPPED+=("$*")
}

# run_keys KEYS: runs the tool in $WORK with KEYS (printf format) as its
# script of keys; the screens go to $LOG (emptied first); sets STATUS.
run_keys() {
  : >"$LOG"
  set +e
  # RUN_AS, when set, is the command the tool runs under (another user's).
  printf "$1" | (cd "$WORK" && GLYPHDESK_SCREEN_LOG=$LOG ${RUN_AS[@]+"${RUN_AS[@]}"} \
    timeout 20 "$GLYPHDESK" >"$ROOT/stdout" 2>"$ROOT/stderr")
  STATUS=$?
  set -e
}

# screen N: the Nth screen of the log (1-based; -1 the last), rows and cursor line.
screen() {
  awk -v want="$1" '
    BEGIN { n = 0; block = "" }
    /^----$/ { n++; blocks[n] = block; block = ""; next }
    { block = block $0 "\n" }
    END { i = want < 0 ? n + want + 1 : want; if (i >= 1 && i <= n) printf "%s", blocks[i] }
  ' "$LOG"
}

screens() { grep -c '^----$' "$LOG" || true; }

# row SCREEN ROW: one row of a screen.
row() { screen "$1" | sed -n "${2}p"; }

# cursor SCREEN: "COL,ROW" of a screen.
cursor() { screen "$1" | sed -n 's/^cursor: //p'; }

expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [[ "$2" != "$3" ]]; then fail "$1: got [$2], expected [$3]"; fi
}

expect_file() { [[ -e "$1" ]] || fail "missing: $1"; }
expect_no_file() { [[ ! -e "$1" ]] || fail "should not exist: $1"; }

finish() {
  if ((FAILURES)); then
    echo "$FAILURES failure(s)"
    exit 1
  fi
  if ((${#SKIPPED[@]})); then
    echo "all that ran passed; skipped: $(printf '%s; ' "${SKIPPED[@]}")"
    exit "$SKIP_CODE"
  fi
  echo "all passed"
}
