#!/usr/bin/env bash
# Many files dropped at once in a real terminal: a bracketed paste of twelve
# single-quoted paths, far more than 255 bytes, shows its end in the field
# and adds every file; with the fonts folder a desktop one, fontconfig's
# cache is refreshed once for the drop, the screen showing the drop's outcome
# and saying so meanwhile.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/tmux_lib.sh"

mkdir -p "$SETTINGS"
: >"$SETTINGS/Setting.gdk"  # mode 1
DESKTOP=$ROOT/desktop-fonts
mkdir -p "$DESKTOP"
export GLYPHDESK_FONTS=$DESKTOP
# An fc-cache that takes its time and notes each run.
mkdir -p "$ROOT/bin"
cat >"$ROOT/bin/fc-cache" <<SCRIPT
#!/bin/sh
echo "\$@" >>"$ROOT/fc-cache.log"
sleep 2
SCRIPT
chmod +x "$ROOT/bin/fc-cache"
export PATH=$ROOT/bin:$PATH

SRC="$ROOT/A folder of fonts with a rather long name, to drop from"
mkdir -p "$SRC"
drop=""
for i in $(seq 12); do
  font_file "$SRC/字体 $i.ttf" "$i"
  drop+="'$SRC/字体 $i.ttf' "
done
((${#drop} > 255)) || fail "the drop is only ${#drop} bytes"

start_in_tmux
wait_for '[0]:退出软件'
tmux send-keys -t "$session" 2
wait_for '请输入（拖动）待添加字体的位置与名称：'

echo "-- the field shows the end of the drop"
tmux set-buffer -b drop "$drop"
tmux paste-buffer -p -d -b drop -t "$session"
wait_for "字体 12.ttf'"
tmux send-keys -t "$session" Enter

echo "-- the cache is refreshed once, the screen saying so under the outcome"
wait_for '正在更新字体缓存…'
pane | grep -qF '成功将 12 个字体加入系统字体库！' || fail "no outcome on the screen while the cache is refreshed"
for _ in $(seq 100); do
  pane | grep -qF '正在更新字体缓存…' || break
  sleep 0.1
done
if pane | grep -qF '正在更新字体缓存…'; then fail "the notice stays once the cache is refreshed"; fi
expect_eq "row 1" "$(pane | sed -n 1p)" "成功将 12 个字体加入系统字体库！"
for i in $(seq 12); do expect_file "$DESKTOP/字体 $i.ttf"; done
expect_eq "fc-cache runs" "$(wc -l <"$ROOT/fc-cache.log")" "1"
expect_eq "of the desktop folder" "$(cat "$ROOT/fc-cache.log")" "$DESKTOP"

tmux send-keys -t "$session" C-p
leave_through_exit_screen
finish
