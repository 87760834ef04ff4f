#!/usr/bin/env bash
# glyphdesk.exe under Wine on a terminal: the first-use settings screen shows
# in Chinese, key 1 stores the mode (its marker file lands in the settings
# folder) and leads to the main menu, from which the settings and the listing
# menu are opened and left again; key 0 (and any key on the exit screen) ends
# the program with exit code 0. A second start finds the stored mode in the
# listing Wine's dir writes and goes straight to the main menu.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/startup_test.sh
# It reads dir listings: .ci/windows.sh runs it with Wine as a Chinese and as
# an English system (GLYPHDESK_WINE_LOCALE=C).
# wine-locales: zh_CN C
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"
wine_setup

failures=0
passes=0
work="$WINE_TMP/work"
mkdir -p "$work"

wine_start first "$work" "$exe"
if expect first "first start" "这是您第一次使用GlyphDesk，请先设置！" &&
  expect first "first start" "[1]:彻底删除     [2]:可恢复删除"; then
  # Behind "字体删除后：", twelve bytes wide.
  expect_cursor first "the settings prompt" 13,7
  wine_keys first 1
  if expect first "key 1 on the settings screen" "欢迎使用Morvex - GlyphDesk软件" &&
    expect first "main menu in mode 1" "[6]:无痕卸载软件" &&
    expect first "main menu in mode 1" "[0]:退出软件"; then
    expect_cursor first "the main menu prompt" 49,2
    # Key 5 opens the settings in their menu form, whose 0 leads back; key 1
    # opens the listing menu, whose 0 leads back too.
    wine_keys first 5
    expect first "key 5 in the main menu" "[0]:返回主页面" &&
      expect_cursor first "the settings prompt in the menu form" 13,6
    wine_keys first 0
    expect first "key 0 in the settings" "欢迎使用Morvex - GlyphDesk软件"
    wine_keys first 1
    expect first "key 1 in the main menu" "[1]:按名称列出字体表单" &&
      expect_cursor first "the listing menu prompt" 29,2
    wine_keys first 0
    expect first "key 0 in the listing menu" "欢迎使用Morvex - GlyphDesk软件" &&
      expect_cursor first "the main menu prompt, again" 49,2
    wine_keys first 0
    # The exit screen, where there is one, ends the program on any key but Q.
    for _ in $(seq 1 50); do
      [ -s "$WINE_TMP/first.rc" ] && break
      if wine_screen first | grep -qF "或按任意键退出"; then
        wine_keys first x
        break
      fi
      sleep 0.1
    done
  fi
fi
expect_exit first 0


markers=$(cd "$WINEPREFIX/drive_c/users" && find . -path '*/Morvex/GlyphDesk/*.gdk' | sort)
if [ "$(basename "$markers")" = Setting.gdk ] && [ "$(wc -l <<<"$markers")" = 1 ]; then
  passes=$((passes + 1))
else
  echo "FAILED: the settings folder should hold Setting.gdk alone; it holds: ${markers:-nothing}"
  failures=$((failures + 1))
fi
# The second start: the marker is found, so no settings screen comes.
wine_start second "$work" "$exe"
if expect second "second start" "欢迎使用Morvex - GlyphDesk软件" &&
  expect second "second start, main menu in mode 1" "[6]:无痕卸载软件"; then
  if wine_screen second | grep -qF "请先设置"; then
    echo "FAILED: the second start showed the first-use settings screen"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
  wine_keys second 0
  for _ in $(seq 1 50); do
    [ -s "$WINE_TMP/second.rc" ] && break
    if wine_screen second | grep -qF "或按任意键退出"; then
      wine_keys second x
      break
    fi
    sleep 0.1
  done
fi
expect_exit second 0

leftovers=$(ls "$work")
if [ -z "$leftovers" ]; then
  passes=$((passes + 1))
else
  echo "FAILED: work files left in the current folder: $leftovers"
  failures=$((failures + 1))
fi

echo "startup_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
