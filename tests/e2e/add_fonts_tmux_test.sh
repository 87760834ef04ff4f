#!/usr/bin/env bash
# The add screen in a real terminal: a path typed with a Chinese character
# taken back by Backspace, and a file dropped as a terminal drops it, a
# bracketed paste of its path in single quotes.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/tmux_lib.sh"

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"  # mode 1
SRC="$ROOT/My Fonts"
mkdir -p "$SRC"
font_file "$SRC/ab.ttf" typed
font_file "$SRC/雅 黑.ttf" dropped
font_file "$SRC/by hand.ttf" quoted
font_file "$SRC/a"$'\x10'"710.ttf" control
font_file "$SRC/a.ttf" other
font_file "$SRC/a😀.ttf" emoji

start_in_tmux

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
expect_eq "copied" "$(tail -c 5 "$FONTS/ab.ttf" 2>/dev/null)" "typed"
expect_eq "the next path on row 8 (0-based 7)" "$(cursor_now)" "0,7"

echo "-- dropped: a bracketed paste of a single-quoted path"
tmux set-buffer -b drop "'$SRC/雅 黑.ttf' "
tmux paste-buffer -p -d -b drop -t "$session"
wait_for "$SRC/雅 黑.ttf"
# The field shows what was dropped; the quotes are read when it is entered.
expect_eq "row 8 holds the path as dropped" "$(pane | sed -n 8p)" "'$SRC/雅 黑.ttf'"
tmux send-keys -t "$session" Enter
wait_for '成功将 雅 黑.ttf 字体加入系统字体库！'
expect_eq "copied" "$(tail -c 7 "$FONTS/雅 黑.ttf" 2>/dev/null)" "dropped"

echo "-- typed: a single-quoted path, as a terminal quotes a drop"
tmux send-keys -t "$session" -l "'$SRC/by hand.ttf'"
wait_for "'$SRC/by hand.ttf'"
tmux send-keys -t "$session" Enter
wait_for '成功将 by hand.ttf 字体加入系统字体库！'
expect_eq "copied" "$(tail -c 6 "$FONTS/by hand.ttf" 2>/dev/null)" "quoted"

echo "-- dropped: a name holding Ctrl+P, 7, 1, 0 is data, refused"
tmux set-buffer -b drop "'$SRC/a"$'\x10'"710.ttf' "
tmux paste-buffer -p -d -b drop -t "$session"
wait_for "710.ttf'"
tmux send-keys -t "$session" Enter
wait_for '路径含有控制字符。'
expect_eq "still the add screen" "$(pane | grep -c '请输入（拖动）待添加字体的位置与名称：')" "1"
expect_eq "nothing copied" "$(ls "$FONTS" | grep -c 710)" "0"

echo "-- dropped: a name with a character that has no GBK form, refused"
tmux set-buffer -b drop "'$SRC/a😀.ttf' "
tmux paste-buffer -p -d -b drop -t "$session"
wait_for "/a?.ttf'"
tmux send-keys -t "$session" Enter
wait_for '路径含有无法用 GBK 表示的字符，没有加入任何字体。'
expect_eq "a.ttf not taken for it" "$(ls "$FONTS" | grep -cx a.ttf)" "0"

echo "-- a paste start whose end never comes: Ctrl+P is a key after a pause"
tmux send-keys -t "$session" -l $'\e[200~'"$SRC/none"
wait_for "$SRC/none"
sleep 0.8
tmux send-keys -t "$session" C-p
leave_through_exit_screen
expect_eq "work files left" "$(ls -A "$WORK")" ""
finish
