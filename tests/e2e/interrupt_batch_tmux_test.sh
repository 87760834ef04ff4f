#!/usr/bin/env bash
# Ctrl+C, or a signal that would end the tool, while a batch file runs: the
# batch file is carried out whole, then the tool ends as the signal ends it
# at a screen, with the shell's screen back. The action is a font's
# deletion, made slow by a stand-in fc-cache that the tool runs after its
# batch files as the action's last step (a process group of its own, as an
# interpreter is): it notes when it starts and when it is done.
source "$(dirname "$0")/lib.sh" "$1"
command -v tmux >/dev/null || skip "tmux is not installed"

session=glyphdesk-interrupt-$$
export TMUX_TMPDIR=$ROOT
trap 'tmux kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT

MARKS=$ROOT/fc-cache.marks
mkdir -p "$ROOT/tools"
cat >"$ROOT/tools/fc-cache" <<EOF
#!/bin/sh
echo started >>"$MARKS"
sleep 1.5
echo finished >>"$MARKS"
EOF
chmod +x "$ROOT/tools/fc-cache"
export PATH=$ROOT/tools:$PATH
export GLYPHDESK_FONTS=$FONTS

# The shell that runs the tool outlives the signals meant for the tool, as
# an interactive one does, and notes how the tool ended. The tool starts with
# the signals at their defaults: a trap does not carry over to a program.
cat >"$ROOT/run.sh" <<'EOF'
trap : INT TERM HUP
cd "$1"
env LANG=C.UTF-8 TERM=xterm-256color GLYPHDESK_SCREEN_LOG="$2" "${@:4}"
echo $? >"$3"
sleep 30
EOF

pane() { tmux capture-pane -p -t "$session" | sed 's/ *$//'; }
wait_for() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never shown: $1"
  return 1
}

# CASE: the interpreter (carried: the tool's forked child; program: the
# glyphdesk-cmd program), how the tool is told to end, the exit code the
# shell then sees. close: the terminal goes away under the batch file, which
# writes on on a terminal that takes nothing; the shell here outlives the
# hang-up, so the tool learns of it when its keys end (3).
CASES="
carried ctrl-c  130
carried SIGINT  130
carried SIGTERM 143
carried SIGHUP  129
carried close   3
program ctrl-c  130
program SIGTERM 143
"

PROMPT="请输入（拖动）待删除字体的代码："
while read -r way how code; do
  [[ -n $way ]] || continue
  what="$way, $how"
  tmux kill-server 2>/dev/null || true
  rm -rf "$GLYPHDESK_DRIVE_C" "$WORK" "$MARKS" "$ROOT/exit"
  mkdir -p "$SETTINGS" "$FONTS" "$WORK"
  : >"$SETTINGS/Setting.gdk"  # mode 1
  head -c 4000 /dev/urandom >"$FONTS/My Font.ttf"
  : >"$LOG"
  interpreter=()
  [[ $way == program ]] && interpreter=(env "GLYPHDESK_INTERPRETER=$BIN/glyphdesk-cmd")
  tmux new-session -d -s "$session" -x 100 -y 30 \
    "bash $ROOT/run.sh $WORK $LOG $ROOT/exit ${interpreter[*]} $GLYPHDESK"

  wait_for '[0]:退出软件' || continue
  tmux send-keys -t "$session" 3
  wait_for '[0]:返回到主页面' || continue
  tmux send-keys -t "$session" 5
  wait_for "$PROMPT" || continue
  tmux send-keys -t "$session" 1
  wait_for "字体名称：" || continue
  tmux send-keys -t "$session" Enter
  for _ in $(seq 100); do
    grep -q started "$MARKS" 2>/dev/null && break
    sleep 0.05
  done
  if ! grep -q started "$MARKS" 2>/dev/null; then
    fail "$what: the deletion's batch file never ran fc-cache"
    continue
  fi
  if [[ $how == ctrl-c ]]; then
    tmux send-keys -t "$session" C-c
  elif [[ $how == close ]]; then
    tmux kill-server
  else
    # The terminal's foreground process group is the tool's.
    group=$(ps -o tpgid= -p "$(tmux display -p -t "$session" '#{pane_pid}')" | tr -d ' ')
    kill -s "${how#SIG}" -- "-$group"
  fi
  grep -q finished "$MARKS" && fail "$what: the batch file was over before the signal came"
  for _ in $(seq 100); do
    [[ -s $ROOT/exit ]] && break
    sleep 0.05
  done

  expect_eq "$what: fc-cache" "$(tr '\n' ' ' <"$MARKS")" "started finished "
  expect_eq "$what: the tool's end" "$(cat "$ROOT/exit" 2>/dev/null)" "$code"
  expect_file "$SETTINGS/DFonts/My Font.ttf"
  expect_no_file "$FONTS/My Font.ttf"
  expect_no_file "$WORK/Open.bat"
  left=$(find "$FONTS" "$SETTINGS" -name '*GlyphDesk-*')
  expect_eq "$what: work files left" "$left" ""
  if [[ $how != close ]]; then
    expect_eq "$what: the shell's screen is back" \
      "$(tmux display -p -t "$session" '#{alternate_on}')" "0"
  fi
done <<<"$CASES"
finish
