#!/usr/bin/env bash
# The add screen in a real terminal: a path typed with a Chinese character
# taken back by Backspace, and a file dropped as a terminal drops it, a
# bracketed paste of its path in single quotes.
source "$(dirname "$0")/lib.sh" "$1"
command -v tmux >/dev/null || { echo "SKIP: no tmux"; exit 0; }

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"  # mode 1
SRC="$ROOT/My Fonts"
mkdir -p "$SRC"
printf 'typed' >"$SRC/ab.ttf"
printf 'dropped' >"$SRC/雅 黑.ttf"

session=glyphdesk-e2e-$$
export TMUX_TMPDIR=$ROOT
tmux new-session -d -s "$session" -x 100 -y 30 -c "$WORK" \
  "env LANG=C.UTF-8 TERM=xterm-256color $GLYPHDESK; echo \$? >$ROOT/exit; sleep 30"
trap 'tmux kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT

pane() { tmux capture-pane -p -t "$session" | sed 's/ *$//'; }
wait_for() {  # wait_for TEXT: until the pane shows it
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never shown: $1"
}
cursor_now() { tmux display -p -t "$session" '#{cursor_x},#{cursor_y}'; }

wait_for '[0]:退出软件'
tmux send-keys -t "$session" 2
wait_for '请输入（拖动）待添加字体的位置与名称：'

echo "-- typed, with Backspace over a Chinese character"
tmux send-keys -t "$session" -l "$SRC/a字"
wait_for "$SRC/a字"
expect_eq "cursor behind the character (0-based)" "$(cursor_now)" "$((${#SRC} + 4)),6"
tmux send-keys -t "$session" BSpace
tmux send-keys -t "$session" -l "b.ttf"
wait_for "$SRC/ab.ttf"
expect_eq "row 7" "$(pane | sed -n 7p)" "$SRC/ab.ttf"
tmux send-keys -t "$session" Enter
wait_for '成功将 ab.ttf 字体加入系统字体库！'
expect_eq "copied" "$(cat "$FONTS/ab.ttf" 2>/dev/null)" "typed"
expect_eq "the next path on row 8 (0-based 7)" "$(cursor_now)" "0,7"

echo "-- dropped: a bracketed paste of a single-quoted path"
tmux set-buffer -b drop "'$SRC/雅 黑.ttf' "
tmux paste-buffer -p -d -b drop -t "$session"
wait_for "$SRC/雅 黑.ttf"
expect_eq "row 8 holds the bare path" "$(pane | sed -n 8p)" "$SRC/雅 黑.ttf"
tmux send-keys -t "$session" Enter
wait_for '成功将 雅 黑.ttf 字体加入系统字体库！'
expect_eq "copied" "$(cat "$FONTS/雅 黑.ttf" 2>/dev/null)" "dropped"

tmux send-keys -t "$session" C-p
wait_for '[0]:退出软件'
tmux send-keys -t "$session" 0
wait_for '或按任意键退出'  # the exit screen
tmux send-keys -t "$session" x
for _ in $(seq 50); do
  [[ -s $ROOT/exit ]] && break
  sleep 0.1
done
expect_eq "exit code" "$(cat "$ROOT/exit" 2>/dev/null)" "0"
expect_eq "work files left" "$(ls -A "$WORK")" ""
finish
