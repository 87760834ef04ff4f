#!/usr/bin/env bash
# Main-menu item 2 end to end: font files typed in, copied into the fonts
# folder through the real stand-in interpreter, and row 1 saying what came of
# each.
source "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"  # mode 1
printf 'installed' >"$FONTS/KEPT.TTF"

# add LINE...: key 2, each LINE typed and entered, Ctrl+P, then 0 and a key
# of the exit screen to end.
add() {
  local keys=2 line
  for line in "$@"; do keys+="${line//%/%%}\\r"; done
  run_keys "$keys\\x10""0x"
}
# The add screen as it stood when Ctrl+P was read: the screen before the
# main menu's and the exit screen's.
status_row() { row -3 1; }
fonts_now() { (cd "$FONTS" && find . -type f -printf '%P=%s\n' | sort | tr '\n' '|'); }
no_work_files() { expect_eq "work files left" "$(ls -A "$WORK")" ""; }

SRC="$ROOT/字体 100% & co"
mkdir -p "$SRC"

echo "-- a name and folder with Chinese, %, & and spaces"
font_file "$SRC/微软 雅黑 5%&.TTF" "$(head -c 300 /dev/urandom | base64 -w0)"
size() { stat -c %s "$1"; }
first_size=$(size "$SRC/微软 雅黑 5%&.TTF")
add "$SRC/微软 雅黑 5%&.TTF"
expect_eq "exit code" "$STATUS" "0"
expect_eq "row 1" "$(status_row)" "成功将 微软 雅黑 5%&.TTF 字体加入系统字体库！"
expect_eq "second pass on row 8" "$(cursor -3)" "1,8"
cmp -s "$SRC/微软 雅黑 5%&.TTF" "$FONTS/微软 雅黑 5%&.TTF" || fail "the copy is not whole"
expect_eq "fonts" "$(fonts_now)" "KEPT.TTF=9|微软 雅黑 5%&.TTF=$first_size|"
expect_file "$SRC/微软 雅黑 5%&.TTF"
no_work_files

echo "-- an empty entry copies nothing"
before=$(fonts_now)
add ""
expect_eq "row 1" "$(status_row)" "①若 微软雅黑.TFF 字体在E盘，则输入“E:\\微软雅黑.TFF”"
expect_eq "still on row 7" "$(cursor -3)" "1,7"
expect_eq "fonts" "$(fonts_now)" "$before"
no_work_files

echo "-- a missing file"
add "$SRC/nothere.ttf"
expect_eq "row 1" "$(status_row)" "未能将 nothere.ttf 字体加入系统字体库：系统找不到指定的文件。"
expect_eq "fonts" "$(fonts_now)" "$before"
no_work_files

echo "-- a path of 240 bytes arrives whole"
long_dir=$ROOT/$(printf 'd%.0s' $(seq 60))/$(printf 'e%.0s' $(seq 60))
mkdir -p "$long_dir"
name_length=$((240 - ${#long_dir} - 1 - 4))
long_name=$(printf 'n%.0s' $(seq "$name_length")).ttf
long_path=$long_dir/$long_name
expect_eq "path bytes" "${#long_path}" "240"
font_file "$long_path" long
add "$long_path"
expect_eq "row 1 (the name cut to the row)" "$(status_row)" \
  "成功将 $(printf 'n%.0s' $(seq 49))... 字体加入系统字体库！"
cmp -s "$long_path" "$FONTS/$long_name" || fail "the long path's copy is not whole"
rm -f "$FONTS/$long_name"
no_work_files

echo "-- a name of 240 GBK bytes with Chinese characters (255 bytes in UTF-8) is copied whole"
chinese=$(printf '宋%.0s' $(seq 15))
longest=$chinese$(printf 'n%.0s' $(seq 206)).ttf
expect_eq "GBK bytes" "$(printf '%s' "$longest" | iconv -f UTF-8 -t CP936 | wc -c)" "240"
font_file "$WORK/$longest" longest
before=$(fonts_now)
add "$longest"  # a file of the current directory
cmp -s "$WORK/$longest" "$FONTS/$longest" || fail "the long name's copy is not whole"
expect_eq "row 1" "$(status_row)" "成功将 $chinese$(printf 'n%.0s' $(seq 19))... 字体加入系统字体库！"
rm -f "$FONTS/$longest" "$WORK/$longest"
expect_eq "fonts" "$(fonts_now)" "$before"
no_work_files

echo "-- a name longer than the file system takes is refused before any command"
too_long=$(printf '宋%.0s' $(seq 120)).ttf  # 244 GBK bytes, 364 in UTF-8
add "$too_long"
expect_eq "row 1" "$(status_row)" "未能将 $(printf '宋%.0s' $(seq 18))... 字体加入系统字体库：文件名过长。"
expect_eq "fonts" "$(fonts_now)" "$before"
no_work_files

echo "-- two paths in single quotes, as a terminal drops them, copy both"
font_file "$SRC/a b.ttf" a
font_file "$SRC/c&d.ttf" cd
add "'$SRC/a b.ttf' '$SRC/c&d.ttf' "
expect_eq "row 1" "$(status_row)" "成功将 2 个字体加入系统字体库！"
expect_eq "fonts" "$(fonts_now)" "KEPT.TTF=9|a b.ttf=$(size "$SRC/a b.ttf")|c&d.ttf=$(size "$SRC/c&d.ttf")|微软 雅黑 5%&.TTF=$first_size|"
no_work_files

echo "-- double quotes inside a line are bytes of one name: refused"
before=$(fonts_now)
font_file "$SRC/e.ttf" e
add "\"$SRC/e.ttf\" \"$SRC/a b.ttf\""
expect_eq "row 1" "$(status_row)" "路径含有双引号，命令无法传递，没有加入任何字体。"
expect_eq "fonts" "$(fonts_now)" "$before"
no_work_files

echo "-- a name already in the fonts folder loses no font"
font_file "$SRC/kept.ttf" "a newer one"
add "$SRC/kept.ttf"
expect_eq "row 1" "$(status_row)" "未能将 kept.ttf 字体加入系统字体库：系统字体库中已有同名文件。"
expect_eq "the installed font" "$(cat "$FONTS/KEPT.TTF")" "installed"
no_work_files

echo "-- several lines in one visit, each on row 8"
font_file "$SRC/x.ttf" x
font_file "$SRC/y.ttf" y
add "$SRC/x.ttf" "$SRC/y.ttf"
expect_eq "row 1" "$(status_row)" "成功将 y.ttf 字体加入系统字体库！"
expect_file "$FONTS/x.ttf"
expect_file "$FONTS/y.ttf"
expect_eq "row 8" "$(cursor -3)" "1,8"
finish
