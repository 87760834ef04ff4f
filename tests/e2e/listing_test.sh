#!/usr/bin/env bash
# Main-menu item 1 end to end: the listing menu, the order question, the
# report of a real fonts folder through the real stand-in interpreter.
source "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"
head -c 300 /dev/zero >"$FONTS/simsun.ttc"
head -c 12345 /dev/zero >"$FONTS/My Font.ttf"
head -c 7 /dev/zero >"$FONTS/ARIAL.TTF"
head -c 2000000 /dev/zero >"$FONTS/MSYH.TTF"
mkdir "$FONTS/sub"

report() { iconv -f CP936 -t UTF-8 "$WORK/Fonts.Txt" | tr -d '\r'; }
# The file names of the report's rows, in order.
report_names() { report | sed -n '5,$p' | sed '/^$/,$d' | cut -f1 | sed 's/ *$//'; }

echo "-- 1, 2, 2: by size, largest first"
run_keys '1220' # listing menu, size, descending, back to the main menu
expect_eq "exit code" "$STATUS" "3"  # the script ends at the main menu
expect_eq "rows by size" "$(report_names | tr '\n' '|')" "MSYH.TTF|My Font.ttf|simsun.ttc|ARIAL.TTF|"
expect_eq "computer name" "$(report | sed -n 1p)" "该机名称：E2E-PC"
expect_eq "count line" "$(report | sed -n 2p)" "共有：4 种字体"
expect_eq "common name of MSYH.TTF" "$(report | grep '^MSYH.TTF' | cut -f2 | sed 's/ *$//')" "微软雅黑"
expect_eq "last screen is the main menu" "$(row -1 1)" "欢迎使用Morvex - GlyphDesk软件"
expect_eq "no work files" "$(cd "$WORK" && ls -A | grep -v -x Fonts.Txt || true)" ""

echo "-- 5 lists at once and comes back to the listing menu"
rm -f "$WORK/Fonts.Txt"
run_keys '15'
expect_file "$WORK/Fonts.Txt"
expect_eq "back on the listing menu" "$(row -1 1)" "欢迎使用 列出字体表单 插件"
expect_eq "cursor" "$(cursor -1)" "29,2"
expect_eq "name order" "$(report_names | tr '\n' '|')" "ARIAL.TTF|MSYH.TTF|My Font.ttf|simsun.ttc|"

echo "-- 1, 1 then 0 gives no listing"
rm -f "$WORK/Fonts.Txt"
run_keys '110'
expect_no_file "$WORK/Fonts.Txt"
expect_eq "back on the listing menu" "$(row -1 1)" "欢迎使用 列出字体表单 插件"

echo "-- the computer name arrives whole"
for name in X "$(printf 'N%.0s' $(seq 200))"; do
  COMPUTERNAME=$name run_keys '15'
  expect_eq "name of ${#name} bytes" "$(report | sed -n 1p)" "该机名称：$name"
done
echo "-- started from a folder whose name holds a double quote and a space"
rm -f "$WORK/Fonts.Txt"
run_keys '15'
plain_report=$(report)
WORK=$ROOT/'a"b c'
mkdir -p "$WORK"
run_keys '15'
expect_eq "exit code" "$STATUS" "3"
expect_eq "no run-time error" "$(grep -c 'Runtime error' "$ROOT/stdout" || true)" "0"
expect_eq "start-up reached the main menu" "$(row 1 1)" "欢迎使用Morvex - GlyphDesk软件"
expect_eq "back on the listing menu" "$(row -1 1)" "欢迎使用 列出字体表单 插件"
expect_eq "name order" "$(report_names | tr '\n' '|')" "ARIAL.TTF|MSYH.TTF|My Font.ttf|simsun.ttc|"
expect_eq "the report as in a plain folder" "$(report)" "$plain_report"
finish
