# Helpers for running Windows programs under Wine in a console: sourced by
# .ci/windows.sh and by the end-to-end scripts beside this file.
#
# Wine gives a program a console only when it runs on a terminal; a detached
# tmux session is that terminal. The Wine prefix is fresh, in a temporary
# folder, and Wine runs as a Simplified-Chinese system (ANSI and console code
# page 936, UTF-8 on the terminal) through a zh_CN.UTF-8 locale built into the
# same folder.

# wine_setup: makes WINE_TMP with a prefix and the locale; sets the variables
# every run needs. Call wine_teardown when done (a trap is set).
wine_setup() {
  WINE_TMP=$(mktemp -d "${TMPDIR:-/tmp}/glyphdesk-wine.XXXXXX")
  WINE_TMUX="tmux -L glyphdesk-wine-$$"
  export WINEPREFIX="$WINE_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The locale is given to Wine alone (WINE_ENV), not to this shell.
  WINE_ENV=()
  mkdir -p "$WINE_TMP/locale"
  localedef -i zh_CN -f UTF-8 "$WINE_TMP/locale/zh_CN.UTF-8" >/dev/null 2>&1 || true
  if [ "${GLYPHDESK_WINE_LOCALE:-zh_CN}" = C ]; then
    # An English system: Wine's US layouts (two blanks before a name in dir).
    WINE_ENV=(LANG=C.UTF-8 LC_ALL= LC_CTYPE=)
  elif [ -f "$WINE_TMP/locale/zh_CN.UTF-8/LC_CTYPE" ]; then
    WINE_ENV=(LOCPATH="$WINE_TMP/locale" LANG=zh_CN.UTF-8 LC_ALL= LC_CTYPE=)
  else
    echo "wine_console: no zh_CN.UTF-8 locale; Wine runs with the machine's locale" >&2
  fi
  trap wine_teardown EXIT
  # A stopped run cleans up too: the shell runs the EXIT trap on these.
  trap 'exit 143' TERM INT HUP
  env "${WINE_ENV[@]}" wineboot -i >/dev/null 2>&1
}

wine_teardown() {
  $WINE_TMUX kill-server >/dev/null 2>&1 || true
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${WINE_TMP:-}" ] && rm -rf "$WINE_TMP"
}

# wine_start NAME DIR COMMAND...: starts `wine COMMAND...` in DIR in a new
# detached 80 x 25 tmux window called NAME. Its standard output and error go
# to the file WINE_OUTPUT when that is set (the console stays: standard input
# is still the terminal), else to the terminal. The exit code lands in
# $WINE_TMP/NAME.rc.
wine_start() {
  local name=$1 dir=$2
  shift 2
  local command
  printf -v command '%q ' "$@"
  if [ -n "${WINE_OUTPUT:-}" ]; then command+=" >$(printf '%q' "$WINE_OUTPUT") 2>&1"; fi
  local environment=""
  [ ${#WINE_ENV[@]} -gt 0 ] && printf -v environment '%q ' "${WINE_ENV[@]}"
  command="env $environment wine $command; echo \$? > $WINE_TMP/$name.rc"
  rm -f "$WINE_TMP/$name.rc"
  if $WINE_TMUX has-session -t glyphdesk 2>/dev/null; then
    $WINE_TMUX new-window -d -t glyphdesk -n "$name" -c "$dir" "$command"
  else
    $WINE_TMUX new-session -d -s glyphdesk -n "$name" -x 80 -y 25 -c "$dir" "$command"
  fi
}

# wine_wait NAME SECONDS: waits for the run NAME to end; prints its exit code,
# or fails when it is still running after SECONDS.
wine_wait() {
  local name=$1 limit=$2 waited=0
  while [ ! -s "$WINE_TMP/$name.rc" ]; do
    if [ "$waited" -ge $((limit * 10)) ]; then return 1; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  cat "$WINE_TMP/$name.rc"
}

# wine_screen NAME: the window's screen as UTF-8 text.
wine_screen() { $WINE_TMUX capture-pane -p -t "glyphdesk:$1" 2>/dev/null; }

# wine_cursor NAME: the terminal's cursor as "COLUMN,ROW", 1-based.
wine_cursor() {
  $WINE_TMUX display -p -t "glyphdesk:$1" '#{cursor_x} #{cursor_y}' 2>/dev/null |
    while read -r x y; do echo "$((x + 1)),$((y + 1))"; done
}

# wine_keys NAME KEY...: tmux send-keys into the window.
wine_keys() {
  local name=$1
  shift
  $WINE_TMUX send-keys -t "glyphdesk:$name" "$@"
}

# Checks of the end-to-end scripts: each adds one to the script's passes or
# failures.
# expect NAME WHAT TEXT: waits up to 60 s for TEXT on the screen of NAME.
expect() {
  local name=$1 what=$2 text=$3
  for _ in $(seq 1 600); do
    if wine_screen "$name" | grep -qF -- "$text"; then
      passes=$((passes + 1))
      return 0
    fi
    [ -s "$WINE_TMP/$name.rc" ] && break
    sleep 0.1
  done
  echo "FAILED: $what: no \"$text\" on the screen:"
  wine_screen "$name" | sed 's/^/  | /'
  failures=$((failures + 1))
  return 1
}
# expect_cursor NAME WHAT COLUMN,ROW: the terminal's cursor comes to stand there
# within 5 s.
expect_cursor() {
  local name=$1 what=$2 want=$3 got
  for _ in $(seq 1 50); do
    got=$(wine_cursor "$name")
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  check "$what: the cursor" "$got" "$want"
}
# expect_exit NAME CODE: the program ends within 30 s with CODE.
expect_exit() {
  local name=$1 code=$2 rc
  if ! rc=$(wine_wait "$name" 30); then
    echo "FAILED: $name did not end"
    failures=$((failures + 1))
  elif [ "$rc" != "$code" ]; then
    echo "FAILED: $name ended with $rc, not $code"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
# check WHAT GOT WANT: GOT is WANT.
check() {
  if [ "$2" = "$3" ]; then
    passes=$((passes + 1))
  else
    echo "FAILED: $1: got \"$2\", not \"$3\""
    failures=$((failures + 1))
  fi
}

# The fixtures of the end-to-end scripts.
# need_test_fonts SUITE: ends SUITE as failed when the build made no test
# fonts in $test_fonts.
need_test_fonts() {
  [ -f "$test_fonts/GdProbe-1.ttf" ] && return 0
  echo "FAILED: no test fonts in $test_fonts (the build needs python3-fonttools and fonts-dejavu-core)"
  echo "$1: 0 passed, 1 failed"
  exit 1
}
# wine_fonts_aside: after wine_setup, sets `work` (a fresh folder to run in)
# and `fonts` (the prefix's fonts folder), the prefix's own fonts set aside
# so that the folder holds the script's alone.
wine_fonts_aside() {
  work="$WINE_TMP/work"
  mkdir -p "$work"
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts" "$WINE_TMP/aside"
  find "$fonts" -mindepth 1 -maxdepth 1 -exec mv -t "$WINE_TMP/aside" {} +
}
# registry_data KEY VALUE: the data of the value VALUE under KEY, "" when
# there is none.
registry_data() {
  env "${WINE_ENV[@]}" wine reg query "$1" /v "$2" 2>/dev/null | iconv -f CP936 -t UTF-8 |
    tr -d '\r' | sed -n 's/^    .*    REG_SZ    //p' || true
}
