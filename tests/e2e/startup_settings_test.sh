#!/usr/bin/env bash
# Start-up and the deletion-mode settings, through the real binaries with
# scripted keys: a first run that asks, a second run that remembers, the
# settings screen from the menu, and markers that disagree.
source "$(dirname "$0")/lib.sh" "$1"

FIRST_USE_5="这是您第一次使用GlyphDesk，请先设置！"
ASK="字体删除后："
CHOICES="[1]:彻底删除     [2]:可恢复删除"

check_first_use_form() {  # SCREEN
  expect_eq "first-use row 5 ($1)" "$(row "$1" 5)" "$FIRST_USE_5"
  expect_eq "first-use row 6 ($1)" "$(row "$1" 6)" ""
  expect_eq "first-use row 7 ($1)" "$(row "$1" 7)" "$ASK"
  expect_eq "first-use row 8 ($1)" "$(row "$1" 8)" "$CHOICES"
  expect_eq "first-use cursor ($1)" "$(cursor "$1")" "13,7"
}

menu_lines() {  # SCREEN: the number of non-empty rows of a main menu
  screen "$1" | sed '/^cursor: /d' | grep -c .
}

# A font already in the backup folder must survive every settings change.
mkdir -p "$SETTINGS/DFonts"
printf 'font bytes' >"$SETTINGS/DFonts/My Font.ttf"

echo "-- a first run stops at the first-use form and leaves no work file"
run_keys ""
expect_eq "exit at the end of the keys" "$STATUS" "3"
check_first_use_form 1
expect_eq "work folder after start-up" "$(ls -A "$WORK")" ""

echo "-- refused keys redraw; 2 stores the recoverable mode"
run_keys '03a\r20x'
expect_eq "exit code" "$STATUS" "0"
for s in 1 2 3 4 5; do check_first_use_form $s; done
expect_eq "main menu of mode 2" "$(menu_lines 6)" "10"
expect_eq "main menu row 9" "$(row 6 9)" "[7]:无痕卸载软件"
expect_eq "main menu cursor" "$(cursor 6)" "49,2"
expect_file "$SETTINGS/Opinion.gdk"
expect_eq "Opinion.gdk is empty" "$(stat -c %s "$SETTINGS/Opinion.gdk")" "0"
expect_no_file "$SETTINGS/Setting.gdk"

echo "-- a second run goes straight to the menu it stored"
run_keys '0x'
expect_eq "exit code" "$STATUS" "0"
expect_eq "screens" "$(screens)" "2"  # the menu, the exit screen
expect_eq "main menu of mode 2" "$(menu_lines 1)" "10"

echo "-- item 5, key 1: permanent mode"
run_keys '510x'
expect_eq "settings menu form row 6" "$(row 2 6)" "$ASK"
expect_eq "settings menu form row 7" "$(row 2 7)" "$CHOICES     [0]:返回主页面"
expect_eq "settings menu form cursor" "$(cursor 2)" "13,6"
expect_eq "main menu of mode 1" "$(menu_lines 3)" "9"
expect_file "$SETTINGS/Setting.gdk"
expect_no_file "$SETTINGS/Opinion.gdk"

echo "-- item 5, key 0: nothing changes"
run_keys '500x'
expect_eq "main menu of mode 1 again" "$(menu_lines 3)" "9"
expect_file "$SETTINGS/Setting.gdk"
expect_no_file "$SETTINGS/Opinion.gdk"

echo "-- both markers present: asked again, only the chosen one remains"
: >"$SETTINGS/OPINION.GDK"
run_keys '20x'
check_first_use_form 1
expect_eq "main menu of mode 2" "$(menu_lines 2)" "10"
expect_eq "markers left" "$(cd "$SETTINGS" && ls -1 | grep -i '\.gdk$')" "Opinion.gdk"

echo "-- a Tmp.txt left in the current directory is no marker"
rm -f "$SETTINGS"/*.gdk
printf 'left over\r\n' >"$WORK/Tmp.txt"
run_keys ""
check_first_use_form 1
expect_no_file "$WORK/Tmp.txt"

expect_eq "backup font untouched" "$(cat "$SETTINGS/DFonts/My Font.ttf")" "font bytes"
expect_eq "work folder at the end" "$(ls -A "$WORK")" ""
finish
