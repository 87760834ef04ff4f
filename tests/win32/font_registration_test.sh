#!/usr/bin/env bash
# glyphdesk.exe under Wine installs what it calls installed: adding a test
# font (a Chinese file name, a collection) writes its value under the fonts
# key with the file's name as data; a truncated font and a text file named
# .ttf are refused and never copied, a WOFF with a line that names it; a
# bitmap font file (.fon) is registered under its description; deleting
# removes the value, restoring writes it again. Started from a cmd window
# on code page 437, the tool leaves that window on 437.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/font_registration_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
test_fonts=$(dirname "$(dirname "$exe")")/test_fonts
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

failures=0
passes=0
need_test_fonts font_registration_test
wine_setup

wine_fonts_aside

cp "$test_fonts/GdProbe-1.ttf" "$work/探针1.ttf"
cp "$test_fonts/GdProbe.ttc" "$work/GdProbe.ttc"
cp "$test_fonts/GdProbe-Truncated.ttf" "$work/cut.ttf"
cp "$test_fonts/readme.ttf" "$work/readme.ttf"
cp "$test_fonts/GdProbe-Web-woff.ttf" "$work/web.ttf"
cp "$test_fonts/GdProbe.fon" "$work/PROBE.FON"

KEY='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
SANS_1='GlyphDesk Probe Sans 1 (TrueType)'
PAIR='GlyphDesk Probe Sans & GlyphDesk Probe Sans Bold (TrueType)'

# value_data NAME: the data of the value NAME under the fonts key, "" when
# there is none.
value_data() { registry_data "$KEY" "$1"; }
# add NAME: types NAME on the add screen and presses Enter.
add() {
  wine_keys fonts -l "$1"
  wine_keys fonts Enter
}

wine_start fonts "$work" "$exe"
expect fonts "first start" "这是您第一次使用GlyphDesk，请先设置！"
wine_keys fonts 2
expect fonts "the main menu" "[0]:退出软件"
wine_keys fonts 2
expect fonts "the add screen" "请输入（拖动）待添加字体的位置与名称："

add "探针1.ttf"
expect fonts "a Chinese file name is added" "成功将 探针1.ttf 字体加入系统字体库！"
check "its value's data" "$(value_data "$SANS_1")" "探针1.ttf"
cmp -s "$work/探针1.ttf" "$fonts/探针1.ttf" && passes=$((passes + 1)) ||
  { echo "FAILED: 探针1.ttf is not whole in the fonts folder"; failures=$((failures + 1)); }

add "GdProbe.ttc"
expect fonts "a collection is added" "成功将 GdProbe.ttc 字体加入系统字体库！"
check "the collection's joined value" "$(value_data "$PAIR")" "GdProbe.ttc"

for name in cut.ttf readme.ttf; do
  add "$name"
  expect fonts "$name is refused" "未能将 $name 字体加入系统字体库：文件不是系统能够加载的字体。"
  [ ! -e "$fonts/$name" ] && passes=$((passes + 1)) ||
    { echo "FAILED: $name arrived in the fonts folder"; failures=$((failures + 1)); }
done

# A WOFF is named and never copied, whatever its file name says.
add "web.ttf"
expect fonts "a WOFF is refused" "未能将 web.ttf 字体加入系统字体库：文件是 WOFF 网页字体，系统不能安装。"
[ ! -e "$fonts/web.ttf" ] && passes=$((passes + 1)) ||
  { echo "FAILED: web.ttf arrived in the fonts folder"; failures=$((failures + 1)); }

# A bitmap font file is loaded by GDI and registered under its description.
add "PROBE.FON"
expect fonts "a bitmap font file is added" "成功将 PROBE.FON 字体加入系统字体库！"
check "its value's data" "$(value_data "GdProbe 10 (VGA res)")" "PROBE.FON"

# Delete the collection: listed by name, ascending, it is code 1.
wine_keys fonts C-p
expect fonts "the main menu again" "[0]:退出软件"
wine_keys fonts 3
expect fonts "the delete screen's listing menu" "[1]:按名称列出字体表单"
wine_keys fonts 1 1
expect fonts "the code entry" "请输入（拖动）待删除字体的代码："
wine_keys fonts 1 Enter
expect fonts "the collection is deleted" "字体 GdProbe.ttc 删除成功！"
check "the collection's value is gone" "$(value_data "$PAIR")" ""
check "the other value stays" "$(value_data "$SANS_1")" "探针1.ttf"

wine_keys fonts C-p
expect fonts "the main menu after deleting" "[6]:恢复已删字体"
wine_keys fonts 6
expect fonts "the restore screen's listing menu" "[1]:按名称列出字体表单"
wine_keys fonts 5
expect fonts "the restore code entry" "请输入（拖动）待恢复字体的代码："
wine_keys fonts 1 Enter
expect fonts "the collection is restored" "字体 GdProbe.ttc 恢复成功！"
check "the collection's value is back" "$(value_data "$PAIR")" "GdProbe.ttc"
wine_keys fonts C-p
expect fonts "the main menu before leaving" "[0]:退出软件"
wine_keys fonts 0
expect fonts "the exit screen" "感谢使用该软件！"
wine_keys fonts x
expect_exit fonts 0

# The calling window's code page: cmd on 437 runs the tool, which sets 936
# for itself, and is on 437 again once the tool has ended.
exe_windows=$(winepath -w "$exe")
wine_start caller "$work" cmd
expect caller "the calling cmd" ">"
wine_keys caller -l 'prompt $G'
wine_keys caller Enter
wine_keys caller -l "chcp 437"
wine_keys caller Enter
sleep 1
wine_keys caller -l "\"$exe_windows\""
wine_keys caller Enter
expect caller "the tool in the calling window" "[0]:退出软件"
wine_keys caller 0
expect caller "the exit screen in the calling window" "感谢使用该软件！"
wine_keys caller x
sleep 2
wine_keys caller -l "cls"
wine_keys caller Enter
sleep 1
wine_keys caller -l "chcp"
wine_keys caller Enter
expect caller "the caller's code page is 437 again" ": 437"
wine_keys caller -l "exit"
wine_keys caller Enter
expect_exit caller 0

echo "font_registration_test: $passes passed, $failures failed"
[ "$failures" = 0 ]
