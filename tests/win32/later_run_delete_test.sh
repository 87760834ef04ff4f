#!/usr/bin/env bash
# glyphdesk.exe under Wine deletes on its screens a font that an earlier run
# added (and so loaded into the session), and goes on: the delete reports
# success within the time limit, the file moves to the backup folder, and a
# bitmap font file is deleted next, which reads it through GDI.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/later_run_delete_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
test_fonts=$(dirname "$(dirname "$exe")")/test_fonts
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

failures=0
passes=0
need_test_fonts later_run_delete_test
wine_setup

wine_fonts_aside
cp "$exe" "$work/glyphdesk.exe"
cp "$test_fonts/GdProbe-1.ttf" "$work/探针1.ttf"
cp "$test_fonts/GdProbe.fon" "$work/PROBE.FON"

# The earlier run: the command line adds the font and ends. The bitmap font
# file is only copied into the fonts folder: no run loaded it.
(cd "$work" && timeout 60 env "${WINE_ENV[@]}" wine cmd /c glyphdesk.exe add 探针1.ttf \
  </dev/null >/dev/null 2>&1) || true
if [ -f "$fonts/探针1.ttf" ]; then
  passes=$((passes + 1))
else
  echo "FAILED: the earlier run did not add 探针1.ttf"
  failures=$((failures + 1))
fi
cp "$work/PROBE.FON" "$fonts/PROBE.FON"

# The later run, on its screens: the first start sets a deletion mode, then
# the font the earlier run added is deleted; listed by name, ascending, it
# is code 2 after PROBE.FON.
wine_start fonts "$work" "$work/glyphdesk.exe"
expect fonts "first start" "这是您第一次使用GlyphDesk，请先设置！"
wine_keys fonts 2
expect fonts "the main menu" "[0]:退出软件"
wine_keys fonts 3
expect fonts "the delete screen's listing menu" "[1]:按名称列出字体表单"
wine_keys fonts 1 1
expect fonts "the code entry" "请输入（拖动）待删除字体的代码："
wine_keys fonts 2 Enter
expect fonts "the font an earlier run added is deleted" "字体 探针1.ttf 删除成功！"
[ ! -e "$fonts/探针1.ttf" ] && [ -n "$(find "$WINEPREFIX/drive_c/users" -path '*DFonts/探针1.ttf')" ] &&
  passes=$((passes + 1)) ||
  { echo "FAILED: 探针1.ttf did not move to the backup folder"; failures=$((failures + 1)); }

# Then the bitmap font file, read through GDI, which a GDI left locked by the
# first delete would never answer.
wine_keys fonts C-p
expect fonts "the main menu after deleting" "[0]:退出软件"
wine_keys fonts 3
expect fonts "the delete screen's listing menu again" "[1]:按名称列出字体表单"
wine_keys fonts 1 1
expect fonts "the code entry again" "请输入（拖动）待删除字体的代码："
wine_keys fonts 1 Enter
expect fonts "the bitmap font file is deleted" "字体 PROBE.FON 删除成功！"
wine_keys fonts C-p
expect fonts "the main menu before leaving" "[0]:退出软件"
wine_keys fonts 0
expect fonts "the exit screen" "感谢使用该软件！"
wine_keys fonts x
expect_exit fonts 0

echo "later_run_delete_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
