#!/usr/bin/env bash
# The fonts of the current user under Wine, on a prefix that says it is
# Windows 10: glyphdesk_without_rights.exe (the tool, counting itself
# without administrator rights, since Wine gives every process every right)
# puts an added font into %LOCALAPPDATA%\Microsoft\Windows\Fonts with its
# value under HKCU holding the file's path, and announces it: a program
# already running gets WM_FONTCHANGE, and a program started afterwards
# enumerates the family. Deleting undoes both, restoring does both again.
# glyphdesk.exe itself, with Wine's rights, keeps to the machine's fonts.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/user_fonts_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
bin=$(dirname "$exe")
user_exe=$bin/glyphdesk_without_rights.exe
watcher=$bin/glyphdesk_font_watcher.exe
test_fonts=$(dirname "$bin")/test_fonts
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

failures=0
passes=0
for needed in "$user_exe" "$watcher" "$test_fonts/GdProbe-1.ttf"; do
  if [ ! -f "$needed" ]; then
    echo "FAILED: no $needed (the Windows build with its tests and test fonts makes it)"
    echo "user_fonts_test: 0 passed, 1 failed"
    exit 1
  fi
done
wine_setup
# Fonts for one user came with Windows 10 version 1809; Wine says it is
# Windows 7 unless told otherwise. The watcher needs a window, which Wine's
# null graphics driver gives without a display: it is read when the session
# starts, so the prefix's server starts again.
env "${WINE_ENV[@]}" wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
env "${WINE_ENV[@]}" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
  >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

work="$WINE_TMP/work"
mkdir -p "$work"
cp "$test_fonts/GdProbe-1.ttf" "$work/probe.ttf"
FAMILY='GlyphDesk Probe Sans 1'
VALUE='GlyphDesk Probe Sans 1 (TrueType)'
USER_KEY='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
MACHINE_KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'

# value_data KEY: the data of the probe's value under KEY, "" when none.
value_data() { registry_data "$1" "$VALUE"; }
# watch NAME SECONDS: a watcher of the probe's family, started now.
watch() {
  rm -f "$WINEPREFIX/drive_c/$1.txt"
  wine_start "$1" "$work" "$watcher" "$FAMILY" "C:\\$1.txt" "$2"
  for _ in $(seq 1 300); do
    [ -s "$WINEPREFIX/drive_c/$1.txt" ] && return 0
    sleep 0.1
  done
}
# seen NAME: what the watcher NAME wrote, on one line.
seen() { tr -d '\r' <"$WINEPREFIX/drive_c/$1.txt" 2>/dev/null | tr '\n' ' ' | sed 's/ $//'; }
# wait_seen NAME: waits up to 10 s for the watcher NAME to end.
wait_seen() { wine_wait "$1" 10 >/dev/null || true; }

# The user's fonts folder and the backup folder, as Wine lays them out.
local_app_data=$(env "${WINE_ENV[@]}" wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
user_fonts=$(winepath -u "$local_app_data\\Microsoft\\Windows\\Fonts" 2>/dev/null)
machine_fonts="$WINEPREFIX/drive_c/windows/Fonts"

echo "-- with Wine's rights, the machine's fonts as ever"
wine_start machine "$work" "$exe"
expect machine "first start" "这是您第一次使用GlyphDesk，请先设置！"
wine_keys machine 2
expect machine "the main menu" "[0]:退出软件"
check "no line of the user's fonts" "$(wine_screen machine | grep -c '当前用户' || true)" "0"
wine_keys machine 0
expect machine "the exit screen" "感谢使用该软件！"
wine_keys machine x
expect_exit machine 0

echo "-- without them, an add is the user's, and a running program is told"
watch before_add 60
check "the family before the add" "$(seen before_add)" "before 0"
wine_start app "$work" "$user_exe"
expect app "the main menu" "[0]:退出软件"
expect app "the heading line" "没有管理员权限：管理的是当前用户的字体"
wine_keys app 2
expect app "the add screen" "请输入（拖动）待添加字体的位置与名称："
wine_keys app -l probe.ttf
wine_keys app Enter
expect app "the add line" "成功将 probe.ttf 字体加入当前用户的字体库！"
check "its value holds the path" "$(value_data "$USER_KEY")" \
  "$local_app_data\\Microsoft\\Windows\\Fonts\\probe.ttf"
check "no machine value" "$(value_data "$MACHINE_KEY")" ""
cmp -s "$work/probe.ttf" "$user_fonts/probe.ttf" && passes=$((passes + 1)) ||
  { echo "FAILED: probe.ttf is not whole in $user_fonts"; failures=$((failures + 1)); }
check "not in the machine's fonts" "$(ls "$machine_fonts" | grep -c '^probe.ttf$' || true)" "0"
wait_seen before_add
# Wine keeps a font loaded by one process to that process: the running
# program is told, a program started now finds the font.
check "the running program was told" "$(seen before_add | cut -d" " -f1-3)" "before 0 changed"
watch after_add 1
wait_seen after_add
check "a new program finds the family" "$(seen after_add)" "before 1 no change"

echo "-- deleting takes the file and the value back"
watch before_delete 60
wine_keys app C-p
expect app "the main menu again" "[0]:退出软件"
wine_keys app 3
expect app "the delete screen's listing menu" "[1]:按名称列出字体表单"
wine_keys app 1 1
expect app "the code entry" "请输入（拖动）待删除字体的代码："
wine_keys app 1 Enter
expect app "the delete line" "字体 probe.ttf 删除成功！"
check "the value is gone" "$(value_data "$USER_KEY")" ""
check "the user's fonts folder" "$(ls -A "$user_fonts")" ""
kept=$(find "$WINEPREFIX/drive_c/users" -path '*/Morvex/GlyphDesk/DFonts/User/probe.ttf' | head -1)
[ -n "$kept" ] && cmp -s "$work/probe.ttf" "$kept" && passes=$((passes + 1)) ||
  { echo "FAILED: probe.ttf is not kept whole in DFonts\\User"; failures=$((failures + 1)); }
wait_seen before_delete
check "the running program was told" "$(seen before_delete | cut -d" " -f1-3)" "before 1 changed"
watch after_delete 1
wait_seen after_delete
check "a new program no longer finds it" "$(seen after_delete)" "before 0 no change"

echo "-- restoring does both again"
wine_keys app C-p
expect app "the main menu, mode 2" "[6]:恢复已删字体"
wine_keys app 6
expect app "the restore screen's listing menu" "[1]:按名称列出字体表单"
wine_keys app 5
expect app "the restore code entry" "请输入（拖动）待恢复字体的代码："
wine_keys app 1 Enter
expect app "the restore line" "字体 probe.ttf 恢复成功！"
check "the value is back" "$(value_data "$USER_KEY")" \
  "$local_app_data\\Microsoft\\Windows\\Fonts\\probe.ttf"
cmp -s "$work/probe.ttf" "$user_fonts/probe.ttf" && passes=$((passes + 1)) ||
  { echo "FAILED: probe.ttf is not back whole"; failures=$((failures + 1)); }
watch after_restore 1
wait_seen after_restore
check "a new program finds it again" "$(seen after_restore)" "before 1 no change"
check "no machine value at the end" "$(value_data "$MACHINE_KEY")" ""
wine_keys app C-p
expect app "the main menu before leaving" "[0]:退出软件"
wine_keys app 0
expect app "the exit screen" "感谢使用该软件！"
wine_keys app x
expect_exit app 0

echo "user_fonts_test: $passes passed, $failures failed"
[ "$failures" = 0 ]
