#!/usr/bin/env bash
# The exit screen and the uninstall screen through the real binaries with
# scripted keys: the work files deleted at exit, the upgrade page, removal of
# the settings folder in both modes, restore all and restore selectively, and
# a restore all that cannot put every font back and so removes nothing.
source "$(dirname "$0")/lib.sh" "$1"

MORVEX=$(dirname "$SETTINGS")
UNINSTALL_1="是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件："
RESTORE_1="软件存放着您删除的字体，是否要恢复："
ALL_RESTORED="已全部恢复，请按任意键继续"
FINISHED="已卸载完毕！请手动删除本程序！"
GOODBYE="感谢使用该软件！
软件来自：Morvex系统工具
软件版本：1.0.0.0
请按[Q]键升级软件，或按任意键退出"
UPGRADE=https://morvex.example/glyphdesk/upgrade

# The desktop opener records what it is asked to show, and keeps a copy of a
# report it opens.
export GLYPHDESK_OPEN=$ROOT/opener
cat >"$GLYPHDESK_OPEN" <<EOF
#!/usr/bin/env bash
# The copy is renamed into place, so that a reader never sees half of it.
[[ -f \$1 ]] && cp "\$1" "$ROOT/.report.\$\$" && mv "$ROOT/.report.\$\$" "$ROOT/report.\$(basename "\$1")"
echo "\$1" >>"$ROOT/opened"
EOF
chmod +x "$GLYPHDESK_OPEN"

# The interpreter records the command of every batch file the tool runs.
export GLYPHDESK_INTERPRETER=$ROOT/recording-cmd
cat >"$GLYPHDESK_INTERPRETER" <<EOF
#!/usr/bin/env bash
tr -d '\r' <"\$1" | grep -a -v -e '^@echo off\$' -e '^del Open.bat\$' >>"$ROOT/commands" || true
{ echo "=== batch"; tr -d '\r' <"\$1"; } >>"$ROOT/batches"
exec "$BIN/glyphdesk-cmd" "\$@"
EOF
chmod +x "$GLYPHDESK_INTERPRETER"

fresh() {  # MODE: a settings folder of that mode, nothing else on the drive
  rm -rf "$GLYPHDESK_DRIVE_C" "$ROOT/opened" "$ROOT/commands" "$ROOT/batches" "$ROOT"/report.*
  mkdir -p "$SETTINGS" "$FONTS"
  if (($1 == 1)); then : >"$SETTINGS/Setting.gdk"; else : >"$SETTINGS/Opinion.gdk"; fi
}

# The opener runs apart from the tool: wait a moment for its record.
opened() {
  for _ in $(seq 50); do
    [[ -s $ROOT/opened ]] && break
    sleep 0.05
  done
  cat "$ROOT/opened" 2>/dev/null || true
}

# The bytes of a font: every byte value, and a name of its own.
font_bytes() { printf '%s\n' "$1"; head -c 2048 /dev/urandom; }

# The names the restoring moves named, in the order they ran, %% read back.
restoring_moves() {
  LC_ALL=C sed -n 's/^if not exist "[^"]*" move ".*\\DFonts\\\(.*\)" "%windir%\\fonts\\~GlyphDesk-[0-9a-f-]*\.tmp" .*$/\1/p' \
    "$ROOT/commands" |
    sed 's/%%/%/g'
}

# How many batch files ran from the backup folder's first listing on.
restoring_batches() {
  awk '/^=== batch$/ { n++ } /DFonts" >tmp.txt$/ && !from { from = n } END { print n - from + 1 }' \
    "$ROOT/batches"
}

# The font names in a numbered report, in its order.
report_names() {
  # The opener runs apart from the tool: wait a moment for its copy.
  for _ in $(seq 100); do
    [[ -f $1 ]] && break
    sleep 0.05
  done
  tr -d '\r' <"$1" | awk -F'\t' '$1 ~ /^[0-9]+$/ { print $2 }' | sed 's/ *$//'
}

echo "-- the exit screen deletes the work files and reports, nothing else"
fresh 1
for file in Fonts.Txt Delete.Txt Revovu.Txt Path.Txt tmp.txt keep.txt; do
  echo x >"$WORK/$file"
done
run_keys '0x'
expect_eq "exit code" "$STATUS" "0"
expect_eq "left in the work folder" "$(ls -A "$WORK")" "keep.txt"
expect_eq "goodbye" "$(screen 2 | head -n 4)" "$GOODBYE"
expect_eq "no page opened on x" "$(opened)" ""

echo "-- q and Q open the upgrade page; Enter and an extended key end at once"
for keys in q Q '\r' '\033[A' '\033OQ'; do
  rm -f "$ROOT/opened"
  run_keys "0$keys"
  expect_eq "exit code ($keys)" "$STATUS" "0"
  expect_eq "standard error ($keys)" "$(cat "$ROOT/stderr")" ""
  if [[ $keys == [qQ] ]]; then
    expect_eq "page opened ($keys)" "$(opened)" "$UPGRADE"
    expect_eq "upgrade command ($keys)" "$(tail -n 1 "$ROOT/commands")" "explorer \"$UPGRADE\""
  else
    expect_eq "page opened ($keys)" "$(opened)" ""
  fi
  rm -f "$ROOT/commands"
done

echo "-- mode 1: 7 is refused, 6 asks, 1 removes the settings folder with its fonts"
fresh 1
mkdir -p "$SETTINGS/DFonts"
font_bytes kept >"$SETTINGS/DFonts/kept.ttf"
run_keys '761xx'
expect_eq "exit code" "$STATUS" "0"
expect_eq "menu again after 7" "$(row 2 8)" "[6]:无痕卸载软件"
expect_eq "question" "$(row 3 1)" "$UNINSTALL_1"
expect_eq "finished right after" "$(row 4 1)" "$FINISHED"
expect_eq "finished cursor" "$(cursor 4)" "1,2"
expect_eq "then the exit screen" "$(screen 5 | head -n 4)" "$GOODBYE"
expect_eq "screens" "$(screens)" "5"
expect_no_file "$SETTINGS"
expect_file "$MORVEX"
expect_eq "no move in mode 1" "$(grep -a -c -e '^move' -e '^if not exist "[^"]*" move' "$ROOT/commands")" "0"

echo "-- mode 2: 0 to the first question changes nothing"
fresh 2
mkdir -p "$SETTINGS/DFonts"
echo kept >"$SETTINGS/DFonts/kept.ttf"
run_keys '70'
expect_eq "back on the main menu" "$(row 3 10)" "[0]:退出软件"
expect_file "$SETTINGS/Opinion.gdk"
expect_file "$SETTINGS/DFonts/kept.ttf"
expect_eq "moves and removals" "$(grep -a -c -e '^move' -e '^if not exist "[^"]*" move' -e '^rd' "$ROOT/commands")" "0"

echo "-- mode 2: restore all with an empty backup folder, and with none at all"
for backup in empty none; do
  fresh 2
  [[ $backup == empty ]] && mkdir "$SETTINGS/DFonts"
  run_keys '71'
  expect_eq "restore question ($backup)" "$(row 3 1)" "$RESTORE_1"
  run_keys '711xxx'
  expect_eq "exit code ($backup)" "$STATUS" "0"
  expect_eq "all restored ($backup)" "$(row 4 1)" "$ALL_RESTORED"
  expect_eq "finished ($backup)" "$(row 5 1)" "$FINISHED"
  expect_eq "exit screen ($backup)" "$(screen 6 | head -n 1)" "感谢使用该软件！"
  expect_eq "no move ($backup)" "$(restoring_moves)" ""
  expect_no_file "$SETTINGS"
  expect_file "$MORVEX"
done

echo "-- mode 2: restore all of three fonts, then the key, then the removal"
fresh 2
mkdir -p "$SETTINGS/DFonts" "$ROOT/originals"
names=("a.ttf" "My Font.ttf" "100% & Co.ttf")
for name in "${names[@]}"; do
  font_bytes "$name" >"$ROOT/originals/$name"
  cp -p "$ROOT/originals/$name" "$SETTINGS/DFonts/$name"
done
run_keys '711'  # the keys end at the all-restored line's wait
expect_eq "all restored" "$(row -1 1)" "$ALL_RESTORED"
expect_eq "all restored cursor" "$(cursor -1)" "1,2"
expect_file "$SETTINGS/Opinion.gdk"
expect_eq "backup folder after the moves" "$(ls -A "$SETTINGS/DFonts")" ""
for name in "${names[@]}"; do
  cmp -s "$ROOT/originals/$name" "$FONTS/$name" || fail "not whole in the fonts folder: $name"
done
opened >/dev/null
expect_eq "three moves in the listing's order" "$(restoring_moves)" \
  "$(report_names "$ROOT/report.Revovu.Txt")"
expect_eq "three moves" "$(restoring_moves | wc -l)" "3"
(($(restoring_batches) <= 8)) || fail "restore all ran $(restoring_batches) batch files"
grep -a -q '^rd ' "$ROOT/commands" && fail "removed before the key"
# The same road with the keys that follow.
for name in "${names[@]}"; do
  rm "$FONTS/$name"
  cp -p "$ROOT/originals/$name" "$SETTINGS/DFonts/$name"
done
rm -f "$ROOT/commands"
run_keys '711xxx'
expect_eq "exit code" "$STATUS" "0"
expect_eq "finished after the key" "$(row 5 1)" "$FINISHED"
expect_eq "the removal, after the moves" "$(grep -a -e '^move' -e '^if not exist "[^"]*" move' -e '^rd' "$ROOT/commands" | tail -n 1)" \
  'rd /s /q "%userprofile%\Application Data\Morvex\GlyphDesk" 2>Msg.Txt'
expect_no_file "$SETTINGS"
for name in "${names[@]}"; do
  cmp -s "$ROOT/originals/$name" "$FONTS/$name" || fail "not whole after the removal: $name"
done

echo "-- mode 2: a font whose name the fonts folder holds stays kept, nothing removed"
fresh 2
mkdir -p "$SETTINGS/DFonts"
echo "deleted a" >"$SETTINGS/DFonts/a.ttf"
echo "deleted b" >"$SETTINGS/DFonts/b.ttf"
echo "installed A" >"$FONTS/A.TTF"
run_keys '711x'
expect_eq "how it ended" "$(row 4 1)" "已恢复 1 个字体，1 个没有恢复：1 个字体库中已有同名文件"
expect_eq "kept line" "$(row 4 2)" "有 1 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："
expect_eq "the font and why" "$(row 4 3)" "字体 a.ttf 没有恢复：系统字体库中已有同名文件。"
expect_eq "key line" "$(row 4 4)" "请按任意键返回主页面"
expect_eq "back on the main menu of mode 2" "$(row 5 9)" "[7]:无痕卸载软件"
expect_eq "kept font" "$(cat "$SETTINGS/DFonts/a.ttf")" "deleted a"
expect_eq "installed font" "$(cat "$FONTS/A.TTF")" "installed A"
expect_eq "restored font" "$(cat "$FONTS/b.ttf")" "deleted b"
expect_file "$SETTINGS/Opinion.gdk"
grep -a -q '^rd ' "$ROOT/commands" && fail "an rd ran"

echo "-- mode 2: more fonts kept than rows: the rows that fit, then how many more"
fresh 2
mkdir -p "$SETTINGS/DFonts"
for i in $(seq 10 30); do
  echo "deleted $i" >"$SETTINGS/DFonts/f$i.ttf"
  echo "installed $i" >"$FONTS/f$i.ttf"
done
run_keys '711x'
expect_eq "kept line" "$(row 4 2)" "有 21 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："
expect_eq "font rows" "$(screen 4 | sed -n 3,19p | grep -c '^字体 f[0-9]*\.ttf 没有恢复：系统字体库中已有同名文件。$')" "17"
expect_eq "how many more" "$(row 4 20)" "……另有 4 个字体没有恢复"
expect_eq "key line" "$(row 4 21)" "请按任意键返回主页面"
expect_eq "cursor" "$(cursor 4)" "1,22"
expect_eq "kept fonts" "$(ls "$SETTINGS/DFonts" | wc -l)" "21"
# Each name was taken: a second batch put the fonts back under their names.
(($(restoring_batches) <= 8)) || fail "restore all ran $(restoring_batches) batch files"
expect_eq "installed fonts" "$(cat "$FONTS/f10.ttf")" "installed 10"

echo "-- mode 2: restore all into a fonts folder that cannot be written"
# As root a folder's mode stops nothing: a read-only mount of it does. The
# keys run in a shell of their own then, which passes the exit code on in a file.
run_keys_noting_status() {
  run_keys "$1"
  echo "$STATUS" >"$ROOT/status"
}
export -f run_keys run_keys_noting_status
export WORK GLYPHDESK LOG ROOT
readonly_fonts() {  # COMMAND...: runs it with the fonts folder read-only
  if ((EUID != 0)); then
    chmod a-w "$FONTS"
    "$@"
    chmod u+w "$FONTS"
  else
    unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
      shift && "$@"' - "$FONTS" "$@"
  fi
}
fresh 2
mkdir -p "$SETTINGS/DFonts"
for name in one.ttf two.ttf three.ttf; do font_bytes "$name" >"$SETTINGS/DFonts/$name"; done
cp -p "$SETTINGS/DFonts/two.ttf" "$ROOT/two.ttf"
if readonly_fonts true 2>/dev/null; then
  readonly_fonts run_keys_noting_status '711x0x'
  expect_eq "exit code" "$(cat "$ROOT/status")" "0"
  expect_eq "how it ended" "$(row 4 1)" "已恢复 0 个字体，3 个没有恢复：3 个没能移动"
  expect_eq "kept line" "$(row 4 2)" "有 3 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："
  expect_eq "key line" "$(row 4 6)" "请按任意键返回主页面"
  expect_eq "kept fonts" "$(ls "$SETTINGS/DFonts" | sort | tr '\n' ' ')" "one.ttf three.ttf two.ttf "
  cmp -s "$ROOT/two.ttf" "$SETTINGS/DFonts/two.ttf" || fail "a kept font changed"
  expect_file "$SETTINGS/Opinion.gdk"
  expect_eq "fonts folder" "$(ls -A "$FONTS")" ""
else
  skip_part "no read-only mount to be had"
fi

echo "-- mode 2: restore selectively, one font, Ctrl+P: the main menu, all else kept"
fresh 2
mkdir -p "$SETTINGS/DFonts"
for name in one.ttf two.ttf three.ttf; do echo "$name" >"$SETTINGS/DFonts/$name"; done
run_keys '7125'  # the restore screen's listing menu, then an unsorted listing
expect_eq "restore screen" "$(row 4 1)" "欢迎使用 恢复已删字体 插件，请先列出表格！"
first=$(report_names "$ROOT/report.Revovu.Txt" | head -n 1)
run_keys '71251\r\020'
expect_eq "main menu of mode 2" "$(row -1 10)" "[0]:退出软件"
expect_eq "restored" "$(cat "$FONTS/$first")" "$first"
expect_eq "still kept" "$(ls "$SETTINGS/DFonts" | wc -l)" "2"
expect_file "$SETTINGS/Opinion.gdk"
grep -a -q '^rd ' "$ROOT/commands" && fail "an rd ran"
# And uninstall asks both questions again.
run_keys '71'
expect_eq "restore question again" "$(row 3 1)" "$RESTORE_1"

echo "-- the removal takes the settings folder's own entries only"
# A link inside to a folder outside, and a file system mounted inside, which
# stays: the uninstall is then not finished, and says so.
in_namespace() {
  if ((EUID == 0)); then unshare -m "$@"; else unshare -rm "$@"; fi
}
fresh 1
mkdir -p "$ROOT/elsewhere" "$SETTINGS/DFonts/mounted"
echo outside >"$ROOT/elsewhere/font.ttf"
ln -s "$ROOT/elsewhere" "$SETTINGS/DFonts/link"
ln -s "$ROOT/elsewhere/font.ttf" "$SETTINGS/link.ttf"
if in_namespace true 2>/dev/null; then
  in_namespace bash -c 'mount -t tmpfs none "$1" && echo inside >"$1/font.ttf" &&
    run_keys_noting_status 61x && cat "$1/font.ttf" >"$ROOT/mounted"' - "$SETTINGS/DFonts/mounted"
  expect_eq "not finished" "$(row 3 1)" "没有卸载完毕，设置文件夹中仍有文件没有删除："
  expect_eq "the interpreter's message" "$(row 3 2)" "另一个程序正在使用此文件，进程无法访问。"
  expect_eq "where" "$(row 3 3)" '仍在：%userprofile%\Application Data\Morvex\GlyphDesk'
  expect_eq "key line" "$(row 3 4)" "请按任意键返回主页面"
  expect_eq "back on the main menu" "$(row 4 9)" "[0]:退出软件"
  expect_eq "the mounted file system's file" "$(cat "$ROOT/mounted")" "inside"
  expect_eq "what the links led to" "$(cat "$ROOT/elsewhere/font.ttf")" "outside"
  expect_eq "left of the settings folder" "$(cd "$SETTINGS" && find . | sort | tr '\n' ' ')" \
    ". ./DFonts ./DFonts/mounted "
else
  skip_part "no mount namespace to be had"
fi

echo "-- a removal cut short without a word: not finished, and what is left"
# The interpreter takes the marker away and skips the rd itself, as one
# stopped part way would; the fonts stay.
fresh 2
mkdir -p "$SETTINGS/DFonts"
echo a >"$SETTINGS/DFonts/a.ttf"
echo b >"$SETTINGS/DFonts/b.ttf"
cat >"$ROOT/cut-rd-cmd" <<END
#!/usr/bin/env bash
if grep -a -q '^rd ' "\$1"; then
  rm -f "$SETTINGS/Opinion.gdk"
  sed -i '/^rd /d' "\$1"
fi
exec "$BIN/glyphdesk-cmd" "\$@"
END
chmod +x "$ROOT/cut-rd-cmd"
GLYPHDESK_INTERPRETER=$ROOT/cut-rd-cmd run_keys '710'  # the keys end at the key line's wait
expect_eq "not finished" "$(row -1 1)" "没有卸载完毕，设置文件夹中仍有文件没有删除："
expect_eq "where" "$(row -1 2)" '仍在：%userprofile%\Application Data\Morvex\GlyphDesk'
expect_eq "how many fonts" "$(row -1 3)" "备份文件夹中仍有 2 个字体"
expect_eq "key line" "$(row -1 4)" "请按任意键返回主页面"
expect_eq "kept fonts" "$(cat "$SETTINGS/DFonts/a.ttf" "$SETTINGS/DFonts/b.ttf")" "a
b"

finish
