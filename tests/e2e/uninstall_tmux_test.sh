#!/usr/bin/env bash
# The uninstall questions and the exit screen as a user sees them in a real
# terminal: their rows, and the cursor right behind each question.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/tmux_lib.sh"

mkdir -p "$SETTINGS/DFonts"
: >"$SETTINGS/Opinion.gdk"  # mode 2
echo kept >"$SETTINGS/DFonts/kept.ttf"
start_in_tmux

# The first N rows of the terminal, then "end", so that empty rows count.
rows() {
  pane | head -n "$1"
  echo end
}
# The cursor, 1-based as the tool places it.
pane_cursor() { tmux display -p -t "$session" '#{e|+:#{cursor_x},1},#{e|+:#{cursor_y},1}'; }
# step KEY SCREENS TEXT: types KEY, then waits for the tool's next key read
# and for TEXT on the terminal.
step() {
  tmux send-keys -t "$session" "$1"
  wait_for_screens "$2"
  wait_for "$3"
}

wait_for_screens 1
wait_for '[0]:退出软件'

step 7 2 '[1]:是'
expect_eq "uninstall question" "$(rows 3)" "是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件：
[1]:是                   [0]:否

end"
expect_eq "uninstall question cursor" "$(pane_cursor)" "51,1"

step 1 3 '[2]选择性恢复'
expect_eq "restore question" "$(rows 3)" "软件存放着您删除的字体，是否要恢复：
[1]全部恢复   [2]选择性恢复   [0]否

end"
expect_eq "restore question cursor" "$(pane_cursor)" "37,1"

step 0 4 '已卸载完毕'
expect_eq "finished" "$(rows 2)" "已卸载完毕！请手动删除本程序！

end"
expect_eq "finished cursor" "$(pane_cursor)" "1,2"

step x 5 '请按[Q]键'
expect_eq "exit screen" "$(rows 5)" "感谢使用该软件！
软件来自：Morvex系统工具
软件版本：1.0.0.0
请按[Q]键升级软件，或按任意键退出

end"
tmux send-keys -t "$session" Enter
expect_exit_code_0
expect_no_file "$SETTINGS"
finish
