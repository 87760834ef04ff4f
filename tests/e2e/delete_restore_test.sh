#!/usr/bin/env bash
# The delete screen (main-menu item 3) and the restore screen (item 6 in
# mode 2) through the real binaries and the real stand-in on a temporary
# drive: the numbered report, the moves and their checks, the lines on row 1.
source "$(dirname "$0")/lib.sh" "$1"
export TZ=UTC

BACKUP=$SETTINGS/DFonts
CTRL_P=$'\x10'
DELETE_HEADING="欢迎使用 批量删除字体 插件，请先列出表格！"
PROMPT="请输入（拖动）待删除字体的代码："
RESTORE_PROMPT="请输入（拖动）待恢复字体的代码："

# mode N: a fresh settings folder holding the marker of deletion mode N.
mode() {
  rm -rf "$SETTINGS"
  mkdir -p "$SETTINGS"
  if [[ $1 == 1 ]]; then : >"$SETTINGS/Setting.gdk"; else : >"$SETTINGS/Opinion.gdk"; fi
}
# font NAME SIZE [DATE]: a font file of SIZE random bytes in the fonts folder.
font() {
  head -c "$2" /dev/urandom >"$FONTS/$1"
  touch -d "${3:-2008-04-14 20:00}" "$FONTS/$1"
}
fresh_fonts() {
  rm -rf "$FONTS" "$BACKUP" "$ROOT/saved" "${WORK:?}/"*
  mkdir -p "$FONTS" "$ROOT/saved"
}
# save: a copy of every font file, to compare moved files with.
save() { cp -p "$FONTS"/* "$BACKUP"/* "$ROOT/saved/" 2>/dev/null || true; }
# same_file PATH: PATH holds the bytes of the saved file of its name.
same_file() {
  if ! cmp -s "$1" "$ROOT/saved/$(basename "$1")"; then fail "not whole: $1"; fi
}
names() { (cd "$1" 2>/dev/null && ls -A | tr '\n' '|'); }
# The rows of the last screen as UTF-8 (the log is UTF-8 already).
last() { row -1 "$1"; }

echo "-- Delete.Txt of two fonts, byte for byte"
mode 1
fresh_fonts
truncate -s 10512288 "$FONTS/simsun.ttc"
touch -d "2004-08-04 12:00" "$FONTS/simsun.ttc"
font "My Font.ttf" 12345 "2006-11-02 09:30"
COMPUTERNAME=PC-01 run_keys '322'  # by size, largest first
expected=$(printf '%s\r\n' "请根据编号删除对应字体！" "该机名称：PC-01" "共有：2 种字体" "" \
  "$(printf '代码\t字体源名称 \t字体俗名        \t字体大小\t最后修改时间')" \
  "$(printf '0001\tsimsun.ttc \tSimSun & NSimSun\t10512288 B    \t2004-08-04')" \
  "$(printf '0002\tMy Font.ttf\t暂无俗名        \t12345 B       \t2006-11-02')" ""
  printf '               \t\t\tMorvex系统工具_GlyphDesk V1.0.0.0')
expect_eq "Delete.Txt" "$(od -An -tx1 "$WORK/Delete.Txt")" \
  "$(printf '%s' "$expected" | iconv -f UTF-8 -t CP936 | od -An -tx1)"
expect_eq "code entry opened fresh" "$(last 5)" "$PROMPT"
expect_eq "cursor" "$(cursor -1)" "33,5"

for m in 1 2; do
  echo "-- mode $m: My Font.ttf and a name with %, &, ( and ) are moved whole"
  mode "$m"
  fresh_fonts
  font "My Font.ttf" 3000
  font "a%b&(c)%windir%.ttf" 2000
  font "stays.ttf" 1000
  save
  run_keys "322"'1\r2\r'  # codes 1 and 2 by size
  same_file "$BACKUP/My Font.ttf"
  same_file "$BACKUP/a%b&(c)%windir%.ttf"
  expect_eq "fonts folder" "$(names "$FONTS")" "stays.ttf|"
  expect_eq "backup folder" "$(names "$BACKUP")" "My Font.ttf|a%b&(c)%windir%.ttf|"
  same_file "$FONTS/stays.ttf"
  expect_eq "row 1" "$(last 1)" "字体 a%b&(c)%windir%.ttf 删除成功！"
  expect_eq "row 6" "$(last 6)" "$PROMPT"
  expect_eq "cursor" "$(cursor -1)" "33,6"
  expect_eq "no work files" "$(names "$WORK")" "Delete.Txt|"
done

echo "-- three deletions in a row leave only the third line; typing a code again"
mode 1
fresh_fonts
font one.ttf 3000
font two.ttf 2000
font three.ttf 1000
run_keys "322"'1\r2\r3\r1'
expect_eq "row 1" "$(last 1)" "字体 three.ttf 删除成功！"
expect_eq "row 2" "$(last 2)" "①若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）"
expect_eq "row 5" "$(last 5)" "④按 Enter 回车 键确认删除"
expect_eq "row 7" "$(last 7)" ""
expect_eq "handled line" "$(last 10)" "    编号为 1 的字体（one.ttf）已删除！"
expect_eq "fonts folder" "$(names "$FONTS")" ""

echo "-- Enter on a marked row: the file is gone, nothing moves, the line says so"
fresh_fonts
font one.ttf 3000
run_keys "322"'1\r1\r1'
expect_eq "not-deleted line" "$(last 1)" "字体 one.ttf 没有删除：系统找不到指定的文件。"
expect_eq "still marked" "$(last 10)" "    编号为 1 的字体（one.ttf）已删除！"
expect_eq "backup folder" "$(names "$BACKUP")" "one.ttf|"

echo "-- key 5 right after an operation puts the field on row 5"
fresh_fonts
font a.ttf 10
run_keys "35"'1\r'"${CTRL_P}35"
expect_eq "prompt on row 5" "$(last 5)" "$PROMPT"
expect_eq "cursor" "$(cursor -1)" "33,5"
expect_eq "row 1" "$(last 1)" "①若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）"

echo "-- order 0 before any listing: N = 0, nothing can be deleted"
fresh_fonts
font a.ttf 10
save
run_keys '310''1\r1'
expect_eq "not found" "$(last 10)" "    没有找到编号为 1 的字体！"
expect_eq "field" "$(last 5)" "${PROMPT}1"
expect_eq "nothing moved" "$(names "$FONTS")" "a.ttf|"
expect_no_file "$WORK/Delete.Txt"

echo "-- a source already gone (the backup folder's table, order 0): no mark, no change"
mode 2
fresh_fonts
mkdir -p "$BACKUP"
printf 'kept' >"$BACKUP/y.ttf"
run_keys "65${CTRL_P}310"'1\r1'
expect_eq "not-deleted line" "$(last 1)" "字体 y.ttf 没有删除：系统找不到指定的文件。"
expect_eq "not marked" "$(last 10)" "    字体名称：y.ttf"
expect_eq "backup folder" "$(names "$BACKUP")" "y.ttf|"
expect_eq "fonts folder" "$(names "$FONTS")" ""

echo "-- a destination that cannot be written: the not-deleted line, no mark, no change"
mode 2
fresh_fonts
font "My Font.ttf" 500
save
mkdir -p "$BACKUP/My Font.ttf"  # a folder where the file would go
run_keys "35"'1\r1'
expect_eq "not-deleted line" "$(last 1)" "字体 My Font.ttf 没有删除：备份文件夹中已有同名文件，两个都保留。"
expect_eq "not marked" "$(last 10)" "    字体名称：My Font.ttf"
same_file "$FONTS/My Font.ttf"
expect_eq "backup folder" "$(names "$BACKUP/My Font.ttf")" ""

echo "-- a backup folder that is a file: the not-deleted line, the font and the file untouched"
mode 2
fresh_fonts
font "My Font.ttf" 500
save
printf 'not a folder' >"$BACKUP"
run_keys "35"'1\r1'
expect_eq "not-deleted line" "$(last 1)" "字体 My Font.ttf 没有删除：系统找不到指定的路径。"
same_file "$FONTS/My Font.ttf"
expect_eq "the file named like the backup folder" "$(cat "$BACKUP")" "not a folder"
rm -f "$BACKUP"

echo "-- a font deleted and then restored is back whole"
mode 2
fresh_fonts
font "My Font.ttf" 4321
font "b&c.ttf" 100
save
run_keys "322"'1\r'"${CTRL_P}6"'5'
expect_no_file "$FONTS/My Font.ttf"
expect_eq "restore report count" "$(iconv -f CP936 -t UTF-8 "$WORK/Revovu.Txt" | sed -n 3p | tr -d '\r')" \
  "共有：1 种误删字体"
expect_eq "restore prompt" "$(last 5)" "$RESTORE_PROMPT"
run_keys "65"'1\r1'
same_file "$FONTS/My Font.ttf"
expect_eq "backup emptied" "$(names "$BACKUP")" ""
expect_eq "row 1" "$(last 1)" "字体 My Font.ttf 恢复成功！"
expect_eq "handled line" "$(last 10)" "    编号为 1 的字体（My Font.ttf）已恢复！"
expect_eq "row 5" "$(last 5)" "④按 Enter 回车 键确认恢复"

echo "-- restoring onto a name the fonts folder holds again replaces nothing"
run_keys "322"'1\r'  # My Font.ttf into the backup folder
printf 'a newer font' >"$FONTS/MY FONT.TTF"
cp "$BACKUP/My Font.ttf" "$ROOT/saved/My Font.ttf"
run_keys "65"'1\r'
expect_eq "refused" "$(last 1)" "字体 My Font.ttf 没有恢复：系统字体库中已有同名文件。"
expect_eq "the newer font stays" "$(cat "$FONTS/MY FONT.TTF")" "a newer font"
same_file "$BACKUP/My Font.ttf"

echo "-- the restore screen after a listing of the fonts folder, order 0"
mode 2
fresh_fonts
font "x.ttf" 10
run_keys "15""0""610"'1\r'
expect_eq "not-restored line" "$(last 1)" "字体 x.ttf 没有恢复：系统找不到指定的文件。"
expect_eq "fonts folder" "$(names "$FONTS")" "x.ttf|"

echo "-- the restore screen before anything was deleted lists an empty backup folder"
mode 2
run_keys '65''1'
expect_eq "exit code: the keys ran out, no error stop" "$STATUS" "3"
expect_eq "count" "$(iconv -f CP936 -t UTF-8 "$WORK/Revovu.Txt" | sed -n 3p | tr -d '\r')" \
  "共有：0 种误删字体"
expect_eq "not found" "$(last 10)" "    没有找到编号为 1 的字体！"
expect_no_file "$BACKUP"  # restoring makes no folder

echo "-- long names are carried whole: no name is cut to another's"
# The backup folder C:\Users\tester\Application Data\Morvex\GlyphDesk\DFonts\
# takes 57 of the 259 characters a full path may have on Windows.
mode 1
fresh_fonts
long=$(printf '%%%.0s' $(seq 100))$(printf 'n%.0s' $(seq 90)).ttf  # 194 bytes, 294 inserted
longer=$(printf 'L%.0s' $(seq 198)).ttf                            # 202: a backup path of 259
cut=${longer:0:180}
font "$long" 3000
font "$longer" 2000
font "$cut" 1000
save
run_keys "322"'1\r'
same_file "$BACKUP/$long"
row1=$(last 1)
expect_eq "a long name is cut on row 1" "${row1:0:7}" "字体 %%%%"
expect_eq "...and the line ends as it says" "${row1: -9}" "... 删除成功！"
run_keys "322"'1\r2\r'
same_file "$BACKUP/$longer"
same_file "$BACKUP/$cut"
expect_eq "fonts folder" "$(names "$FONTS")" ""

echo "-- a name whose backup path Windows could not carry stays, and the line says why"
mode 1
fresh_fonts
too_deep=$(printf 'L%.0s' $(seq 199)).ttf  # 203: a backup path of 260
font "$too_deep" 100
save
run_keys "322"'1\r'
same_file "$FONTS/$too_deep"
expect_eq "backup folder" "$(names "$BACKUP")" ""
row1=$(last 1)
expect_eq "row 1" "${row1#*... }" "没有删除：文件名过长：目标路径超过 259 个字符。"

echo "-- a name of 202 characters with Chinese ones: added, deleted and restored whole"
mode 2
fresh_fonts
font stays.ttf 10
save
longest=$(printf '宋%.0s' $(seq 15))$(printf 'n%.0s' $(seq 183)).ttf  # a backup path of 259
expect_eq "GBK bytes" "$(printf '%s' "$longest" | iconv -f UTF-8 -t CP936 | wc -c)" "217"
font_file "$ROOT/saved/$longest" "$(head -c 5000 /dev/urandom | base64 -w0)"
cp "$ROOT/saved/$longest" "$WORK/$longest"
run_keys "2$longest"'\r'"${CTRL_P}"
rm "$WORK/$longest"
same_file "$FONTS/$longest"
run_keys "322"'1\r'  # the largest: the long one
same_file "$BACKUP/$longest"
expect_eq "deleted" "$(names "$FONTS")" "stays.ttf|"
expect_eq "row 1" "$(last 1)" "字体 $(printf '宋%.0s' $(seq 15))$(printf 'n%.0s' $(seq 31))... 删除成功！"
run_keys "65"'1\r'
same_file "$FONTS/$longest"
expect_eq "restored" "$(names "$BACKUP")" ""
expect_eq "row 1" "$(last 1)" "字体 $(printf '宋%.0s' $(seq 15))$(printf 'n%.0s' $(seq 31))... 恢复成功！"
same_file "$FONTS/stays.ttf"
finish
