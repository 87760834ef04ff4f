#!/usr/bin/env bash
# glyphdesk.exe under Wine finishes at start-up what a run that ended part
# way left: a record of a restore in the settings folder, the font standing
# under its work name in the fonts folder. The next start gives the font
# its name, registers it, removes the record, says so on the main menu's
# first row, and leaves a file under a work-like name that no record names
# as it was. A delete after it writes its own record and leaves none. A
# record of a move of the current user's fonts is put right the same way by
# a run without administrator rights.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/recovery_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
test_fonts=$(dirname "$(dirname "$exe")")/test_fonts
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

failures=0
passes=0
need_test_fonts recovery_test
wine_setup

wine_fonts_aside
KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
VALUE='GlyphDesk Probe Sans 1 (TrueType)'
value_data() { registry_data "$KEY" "$1"; }

# A first start makes the settings folder: mode 2, then leave.
wine_start first "$work" "$exe"
expect first "first start" "这是您第一次使用GlyphDesk，请先设置！"
wine_keys first 2
expect first "the main menu" "[0]:退出软件"
wine_keys first 0
expect first "the exit screen" "感谢使用该软件！"
wine_keys first x
expect_exit first 0
marker=$(find "$WINEPREFIX/drive_c/users" -name Opinion.gdk | head -n 1)
[ -n "$marker" ] || { echo "FAILED: no settings folder"; exit 1; }
settings=$(dirname "$marker")

# What a run killed between the move and its ren leaves: the font under
# its work name, the record in the settings folder; and a file under a
# work-like name of another run, which no record names.
work_name='~GlyphDesk-1799000000-0a1b2c3d-1.tmp'
cp "$test_fonts/GdProbe-1.ttf" "$fonts/$work_name"
printf 'not ours' >"$fonts/~GlyphDesk-1-1.tmp"
printf '%s\r\n' \
  'GlyphDesk 操作记录：以下字体正在移动，程序下次启动时完成或撤销。' '' \
  '字体：probe.ttf' \
  '从文件夹：%userprofile%\Application Data\Morvex\GlyphDesk\DFonts' \
  '到文件夹：%windir%\fonts' \
  "临时名：$work_name" \
  '返回时的临时名：~GlyphDesk-1799000000-0a1b2c3d-2.tmp' \
  '注册表：到达后写入' \
  "键：$KEY" \
  "值：$VALUE" \
  '数据：probe.ttf' '' \
  '记录结束' | iconv -f UTF-8 -t CP936 >"$settings/Journal.Txt"

wine_start again "$work" "$exe"
expect again "the line of what was put right" "上次未完成的操作已处理：完成 1 个字体的移动，撤销 0 个。"
expect again "the main menu below it" "[0]:退出软件"
cmp -s "$test_fonts/GdProbe-1.ttf" "$fonts/probe.ttf" && passes=$((passes + 1)) ||
  { echo "FAILED: probe.ttf is not under its name"; failures=$((failures + 1)); }
check "the work name" "$(ls "$fonts" | grep -c "^$work_name\$" || true)" "0"
check "the file no record names" "$(cat "$fonts/~GlyphDesk-1-1.tmp")" "not ours"
check "the record" "$(ls "$settings" | grep -ci '^journal' || true)" "0"
check "the value" "$(value_data "$VALUE")" "probe.ttf"

# Deleting the font, the only one left: code 1.
rm "$fonts/~GlyphDesk-1-1.tmp"
wine_keys again 3
expect again "the delete screen's listing menu" "[1]:按名称列出字体表单"
wine_keys again 1 1
expect again "the code entry" "请输入（拖动）待删除字体的代码："
wine_keys again 1 Enter
expect again "the font is deleted" "字体 probe.ttf 删除成功！"
check "the record after the delete" "$(ls "$settings" | grep -ci '^journal' || true)" "0"
check "work names after the delete" "$(ls "$fonts" "$settings/DFonts" | grep -c '^~GlyphDesk-' || true)" "0"
check "the value after the delete" "$(value_data "$VALUE")" ""
wine_keys again C-p
expect again "the main menu after the delete" "[0]:退出软件"
wine_keys again 0
expect again "the exit screen" "感谢使用该软件！"
wine_keys again x
expect_exit again 0

# The same for the current user's fonts, in a run without administrator
# rights on a prefix that says it is Windows 10: a restore left with the
# font under its work name in the user's fonts folder, its value due under
# HKCU with the file's full path as its data.
user_exe=$(dirname "$exe")/glyphdesk_without_rights.exe
env "${WINE_ENV[@]}" wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
local_app=$(env "${WINE_ENV[@]}" wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r' | tail -n 1)
user_fonts=$(winepath -u "$local_app\\Microsoft\\Windows\\Fonts" 2>/dev/null)
mkdir -p "$user_fonts" "$settings/DFonts/User"
USER_KEY='HKCU\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
USER_VALUE='GlyphDesk Probe Sans 2 (TrueType)'
user_data="$local_app\\Microsoft\\Windows\\Fonts\\mine.ttf"
user_work='~GlyphDesk-1799000000-0a1b2c3d-3.tmp'
cp "$test_fonts/GdProbe-2.ttf" "$user_fonts/$user_work"
printf '%s\r\n' \
  'GlyphDesk 操作记录：以下字体正在移动，程序下次启动时完成或撤销。' '' \
  '字体：mine.ttf' \
  '从文件夹：%userprofile%\Application Data\Morvex\GlyphDesk\DFonts\User' \
  '到文件夹：%LOCALAPPDATA%\Microsoft\Windows\Fonts' \
  "临时名：$user_work" \
  '返回时的临时名：~GlyphDesk-1799000000-0a1b2c3d-4.tmp' \
  '注册表：到达后写入' \
  "键：$USER_KEY" \
  "值：$USER_VALUE" \
  "数据：$user_data" '' \
  '记录结束' | iconv -f UTF-8 -t CP936 >"$settings/Journal.Txt"
user_value() {  # user_value KEY: the data of the user's probe value under KEY
  registry_data "$1" "$USER_VALUE"
}

wine_start user "$work" "$user_exe"
expect user "the user's move put right" "上次未完成的操作已处理：完成 1 个字体的移动，撤销 0 个。"
expect user "the heading of the user's fonts" "没有管理员权限：管理的是当前用户的字体"
cmp -s "$test_fonts/GdProbe-2.ttf" "$user_fonts/mine.ttf" && passes=$((passes + 1)) ||
  { echo "FAILED: mine.ttf is not under its name in the user's fonts"; failures=$((failures + 1)); }
check "the user's work name" "$(ls "$user_fonts" | grep -c '^~GlyphDesk-' || true)" "0"
check "the user's record" "$(ls "$settings" | grep -ci '^journal' || true)" "0"
check "the user's value, by its path" "$(user_value "$USER_KEY")" "$user_data"
check "no machine value for it" "$(user_value "$KEY")" ""
check "the machine's fonts" "$(ls "$fonts" | grep -c '^mine.ttf$' || true)" "0"
wine_keys user 0
expect user "the exit screen" "感谢使用该软件！"
wine_keys user x
expect_exit user 0

echo "recovery_test: $passes passed, $failures failed"
[ "$failures" = 0 ]
