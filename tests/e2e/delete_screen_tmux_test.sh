#!/usr/bin/env bash
# The delete screen as a user sees it in a real terminal: its rows, the
# cursor in the entry field, the preview as a font code is typed, and the
# rows after a deletion.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/tmux_lib.sh"
export TZ=UTC

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"  # mode 1
head -c 37037 /dev/urandom >"$FONTS/My Font.ttf"
touch -d "2008-04-14 20:00" "$FONTS/My Font.ttf"
start_in_tmux

pane_cursor() { tmux display -p -t "$session" '#{cursor_x},#{cursor_y}'; }
# wait_for_cursor COL,ROW (0-based).
wait_for_cursor() {
  for _ in $(seq 50); do
    [[ $(pane_cursor) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "cursor: got $(pane_cursor), expected $1"
}

PROMPT="请输入（拖动）待删除字体的代码："
wait_for '[0]:退出软件'
tmux send-keys -t "$session" 3
wait_for '[0]:返回到主页面'
expect_eq "heading" "$(pane | sed -n 1p)" "欢迎使用 批量删除字体 插件，请先列出表格！"
tmux send-keys -t "$session" 5  # the listing in no order, then the code entry
wait_for "$PROMPT"
# ①, “ and ” take two cells in GBK and one in the terminal's font: the
# terminal device fills the second cell with a space.
expected="① 若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“ 0” 可忽略）
② 软件不确认字体存在的合法性
③ 按 Ctrl+P 组合键返回主页面
④ 按 Enter 回车 键确认删除
$PROMPT"
expect_eq "rows 1 to 5" "$(pane | head -n 5)" "$expected"
wait_for_cursor "32,4"  # (33, 5)

# A leading 0 adds nothing: the screen stays as it was once the key is read.
read_before=$(screens)
tmux send-keys -t "$session" 0
wait_for_screens $((read_before + 1))
expect_eq "after 0" "$(pane_cursor)" "32,4"
expect_eq "field after 0" "$(pane | sed -n 5p)" "$PROMPT"
tmux send-keys -t "$session" 1
wait_for "字体名称："
expected="    字体名称：My Font.ttf
    字体大小：36.169 KB
    修改时间：2008-04-14
    字体俗称：暂无俗称"
expect_eq "preview rows 10 to 13" "$(pane | sed -n 10,13p)" "$expected"
expect_eq "field" "$(pane | sed -n 5p)" "${PROMPT}1"
wait_for_cursor "33,4"
tmux send-keys -t "$session" 2  # 12: beyond the table
wait_for "没有找到编号为 12 的字体！"
expect_eq "preview after 12" "$(pane | sed -n 10,13p)" "    没有找到编号为 12 的字体！"
tmux send-keys -t "$session" BSpace
wait_for "字体名称："

tmux send-keys -t "$session" Enter
wait_for "字体 My Font.ttf 删除成功！"
expect_eq "row 1" "$(pane | sed -n 1p)" "字体 My Font.ttf 删除成功！"
expect_eq "row 6" "$(pane | sed -n 6p)" "$PROMPT"
expect_eq "preview blank" "$(pane | sed -n 10,13p | tr -d '\n')" ""
wait_for_cursor "32,5"  # (33, 6)
[[ -f "$SETTINGS/DFonts/My Font.ttf" ]] || fail "not in the backup folder"

tmux send-keys -t "$session" C-p
leave_through_exit_screen
finish
