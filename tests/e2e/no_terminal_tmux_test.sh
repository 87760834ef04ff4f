#!/usr/bin/env bash
# A terminal the window cannot be drawn on, in a real terminal (tmux): TERM
# not set, not known, or dumb, and standard output sent elsewhere while the
# keys come from the terminal. Each ends at once with a message on standard
# error and exit code 1, before any command runs. Scripted keys still work,
# on a terminal and off it.
source "$(dirname "$0")/lib.sh" "$1"
command -v tmux >/dev/null || skip "tmux is not installed"

mkdir -p "$SETTINGS"
: >"$SETTINGS/Setting.gdk"  # mode 1: keys 0 and x end the program through the exit screen
# Every command the tool runs is noted here instead of carried out.
cat >"$ROOT/interpreter" <<END
#!/bin/sh
echo "\$1" >>"$ROOT/commands"
END
chmod +x "$ROOT/interpreter"

# The cases run one after another in the pane: NAME, then the command line.
cases=(
  "term-unset" "env -u TERM GLYPHDESK_INTERPRETER=$ROOT/interpreter $GLYPHDESK"
  "term-unknown" "env TERM=no-such-terminal GLYPHDESK_INTERPRETER=$ROOT/interpreter $GLYPHDESK"
  "term-dumb" "env TERM=dumb GLYPHDESK_INTERPRETER=$ROOT/interpreter $GLYPHDESK"
  "output-elsewhere" "env GLYPHDESK_INTERPRETER=$ROOT/interpreter $GLYPHDESK >$ROOT/out"
  "scripted-on-terminal" "printf 0x | $GLYPHDESK"
)
script=$ROOT/cases.sh
{
  echo "cd '$WORK'"
  for ((i = 0; i < ${#cases[@]}; i += 2)); do
    echo "rm -f '$ROOT/commands'"
    echo "timeout --foreground 10 ${cases[i + 1]} 2>'$ROOT/${cases[i]}.err'"
    echo "echo \$? >'$ROOT/${cases[i]}.exit'"
    echo "[ -e '$ROOT/commands' ] && mv '$ROOT/commands' '$ROOT/${cases[i]}.commands'"
  done
  echo "touch '$ROOT/done'; sleep 30"
} >"$script"

session=glyphdesk-e2e-$$
export TMUX_TMPDIR=$ROOT
tmux new-session -d -s "$session" -x 100 -y 30 "env LANG=C.UTF-8 TERM=xterm-256color bash $script"
trap 'tmux kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT
for _ in $(seq 600); do
  [[ -e $ROOT/done ]] && break
  sleep 0.1
done
[[ -e $ROOT/done ]] || fail "the cases did not end"

expect_stopped() {  # NAME MESSAGE
  expect_eq "$1: exit code" "$(cat "$ROOT/$1.exit" 2>/dev/null)" "1"
  expect_eq "$1: standard error" "$(cat "$ROOT/$1.err" 2>/dev/null)" "$2"
  expect_no_file "$ROOT/$1.commands"
}
expect_stopped term-unset "glyphdesk: TERM is not set, so the window cannot be drawn on this terminal"
expect_stopped term-unknown \
  "glyphdesk: cannot draw on this terminal (TERM=no-such-terminal): the terminal database does not know it"
expect_stopped term-dumb \
  "glyphdesk: cannot draw on this terminal (TERM=dumb): it cannot clear the screen and place the cursor"
expect_stopped output-elsewhere \
  "glyphdesk: standard output is not a terminal, so the window cannot be drawn: start glyphdesk with its output on the terminal"
expect_eq "output-elsewhere: nothing written" "$(wc -c <"$ROOT/out")" "0"
expect_eq "scripted keys on a terminal: exit code" "$(cat "$ROOT/scripted-on-terminal.exit")" "0"
expect_eq "scripted keys on a terminal: standard error" "$(cat "$ROOT/scripted-on-terminal.err")" ""
expect_eq "work folder" "$(ls -A "$WORK")" ""
finish
