#!/usr/bin/env bash
# The main menu as a user sees it in a real terminal: drawn in UTF-8, the
# cursor behind the second line, key 0 ending the program through the exit
# screen with exit code 0.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/tmux_lib.sh"

mkdir -p "$SETTINGS"
: >"$SETTINGS/Setting.gdk"  # mode 1
start_in_tmux

wait_for_screens 1
for _ in $(seq 100); do
  pane | grep -q '\[0\]:退出软件' && break
  sleep 0.1
done

expected="欢迎使用Morvex - GlyphDesk软件
软件将提供以下服务，请选择相对应的数字运作软件：
[1]:列出字体表单
[2]:批量新增字体
[3]:批量删除字体
[4]:下载上传字体
[5]:删除字体设置
[6]:无痕卸载软件
[0]:退出软件"
expect_eq "menu as drawn" "$(pane | head -n 9 | sed 's/ *$//')" "$expected"
expect_eq "cursor (0-based)" "$(tmux display -p -t "$session" '#{cursor_x},#{cursor_y}')" "48,1"

tmux send-keys -t "$session" 7  # refused in mode 1: the menu is drawn again
# The tool has taken the key and drawn the menu again when it waits for the
# next one: a second screen in the log, the whole menu on it.
wait_for_screens 2
expect_eq "screens after 7" "$(screens)" "2"
expect_eq "menu drawn again after 7" "$(screen 2 | head -n 9 | sed 's/ *$//')" "$expected"
expect_eq "cursor drawn again after 7" "$(cursor 2)" "49,2"
expect_eq "menu on the terminal after 7" "$(pane | head -n 9 | sed 's/ *$//')" "$expected"
tmux send-keys -t "$session" 0
wait_for_screens 3  # the exit screen
tmux send-keys -t "$session" x
expect_exit_code_0
finish
