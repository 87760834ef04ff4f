#!/usr/bin/env bash
# A run without administrator rights (the fonts folder cannot be written)
# looks after the current user's fonts: the heading says so, and adding,
# listing, deleting, restoring and restore-all work on the user's fonts
# folder and the HKCU key, through the real binaries and the real stand-in.
# No kept font goes into the other scope's fonts.
source "$(dirname "$0")/lib.sh" "$1"
export TZ=UTC

CTRL_P=$'\x10'
BACKUP=$SETTINGS/DFonts
USER_BACKUP=$BACKUP/User
REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
USER_PATH='C:\\Users\\tester\\AppData\\Local\\Microsoft\\Windows\\Fonts'

mkdir -p "$SETTINGS" "$FONTS" "$ROOT/src"
: >"$SETTINGS/Opinion.gdk"  # mode 2: restoring is offered
font_file "$FONTS/machine.ttf" machine

# Every file is the user's but the fonts folder: as root, the run drops to
# an unprivileged user; otherwise the folder is made read-only.
run_as_user=()
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || { skip_part "no setpriv to drop root rights"; finish; }
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown -R 65534:65534 "$ROOT"
  chown root:root "$FONTS"
  chmod 755 "$FONTS"
  chmod o+rx "$BIN"
else
  chmod a-w "$FONTS"
  trap 'chmod u+w "$FONTS"; rm -rf "$ROOT"' EXIT
fi
machine_before=$(cd "$FONTS" && find . -printf '%p %s\n' | sort | md5sum)

# user_keys KEYS: run_keys as the user without rights.
user_keys() {
  : >"$LOG"
  if ((${#run_as_user[@]})); then
    chown 65534:65534 "$LOG"
    # The batch log, when one is kept, takes the user's batches too.
    if [[ -n ${GLYPHDESK_BATCH_LOG:-} ]]; then
      touch "$GLYPHDESK_BATCH_LOG" && chown 65534:65534 "$GLYPHDESK_BATCH_LOG"
    fi
  fi
  set +e
  printf "$1" | (cd "$WORK" && "${run_as_user[@]}" env HOME="$ROOT" GLYPHDESK_SCREEN_LOG="$LOG" \
    timeout 20 "$GLYPHDESK" >"$ROOT/stdout" 2>"$ROOT/stderr")
  STATUS=$?
  set -e
}
# The lines of the fonts key of ROOT (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER).
key_lines() {
  [[ -f $REGISTRY ]] || return 0
  awk -v key="[$1\\\\Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts]" '
    /^\[/ { inside = ($0 == key); next }
    inside && NF { print }' "$REGISTRY" | tr '\n' '|'
}
names() { (cd "$1" 2>/dev/null && ls -A | tr '\n' '|'); }
# report_names REPORT FIRST_ROW COLUMN: the names of a report's rows.
report_names() {
  iconv -f CP936 -t UTF-8 "$WORK/$1" | tr -d '\r' | sed -n "$2"',$p' | sed '/^$/,$d' |
    cut -f"$3" | sed 's/ *$//' | tr '\n' '|'
}
same_machine_fonts() {
  expect_eq "machine fonts: $1" "$(cd "$FONTS" && find . -printf '%p %s\n' | sort | md5sum)" \
    "$machine_before"
}

echo "-- the heading names the user's fonts"
user_keys ''
expect_eq "row 1" "$(row -1 1)" "欢迎使用Morvex - GlyphDesk软件"
expect_eq "row 2" "$(row -1 2)" "没有管理员权限：管理的是当前用户的字体"
expect_eq "prompt on row 3" "$(row -1 3)" "软件将提供以下服务，请选择相对应的数字运作软件："
expect_eq "cursor" "$(cursor -1)" "49,3"

echo "-- adding puts the font into the user's folder and HKCU with its path"
font_file "$ROOT/src/mine.ttf" mine
user_keys "2$ROOT/src/mine.ttf\\r${CTRL_P}0x"
expect_eq "exit code" "$STATUS" "0"
expect_eq "added line" "$(row -3 1)" "成功将 mine.ttf 字体加入当前用户的字体库！"
cmp -s "$ROOT/src/mine.ttf" "$USER_FONTS/mine.ttf" || fail "the user's copy is not whole"
expect_eq "user value" "$(key_lines HKEY_CURRENT_USER)" \
  "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"$USER_PATH\\\\mine.ttf\"|"
expect_eq "no machine value" "$(key_lines HKEY_LOCAL_MACHINE)" ""
same_machine_fonts "after the add"
cp "$USER_FONTS/mine.ttf" "$ROOT/mine.saved"

echo "-- the listing is of the user's fonts"
user_keys '150'
expect_eq "listed" "$(report_names Fonts.Txt 5 1)" "mine.ttf|"

echo "-- deleting keeps the font in the user's backup folder"
user_keys "322"'1\r'
expect_eq "deleted line" "$(row -1 1)" "字体 mine.ttf 删除成功！"
expect_eq "user's fonts" "$(names "$USER_FONTS")" ""
expect_eq "kept for the user" "$(names "$USER_BACKUP")" "mine.ttf|"
expect_eq "the machine's backup folder holds the user's folder alone" "$(names "$BACKUP")" "User|"
expect_eq "user value gone" "$(key_lines HKEY_CURRENT_USER)" ""

echo "-- a kept machine font is not offered, and restoring goes back to the user's fonts"
font_file "$BACKUP/kept-machine.ttf" kept
user_keys "65"'1\r'
expect_eq "restore report" "$(report_names Revovu.Txt 6 2)" "mine.ttf|"
expect_eq "restored line" "$(row -1 1)" "字体 mine.ttf 恢复成功！"
cmp -s "$ROOT/mine.saved" "$USER_FONTS/mine.ttf" || fail "the restored font is not whole"
expect_eq "user value back" "$(key_lines HKEY_CURRENT_USER)" \
  "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"$USER_PATH\\\\mine.ttf\"|"
expect_eq "machine's kept font stays" "$(names "$BACKUP")" "User|kept-machine.ttf|"
same_machine_fonts "after the restore"

echo "-- a font whose value name a machine font has is refused"
font_file "$ROOT/src/same.ttf" same
user_keys "2$ROOT/src/mine.ttf\\r${CTRL_P}0x"
expect_eq "a name the user's fonts hold" "$(row -3 1)" \
  "未能将 mine.ttf 字体加入当前用户的字体库：当前用户的字体库中已有同名文件。"
{
  printf '\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n'
  printf '"GlyphDesk Probe Sans 4 (TrueType)"="machine4.ttf"\n'
} >>"$REGISTRY"
user_keys "2$ROOT/src/same.ttf\\r${CTRL_P}0x"
expect_eq "refused" "$(row -3 1)" "未能将 same.ttf 字体加入当前用户的字体库：系统字体库中已有同名字体。"
expect_eq "not copied" "$(names "$USER_FONTS")" "mine.ttf|"

echo "-- restore-all before uninstalling: the user's fonts back, the machine's kept"
user_keys "322"'1\r'
expect_eq "kept for the user" "$(names "$USER_BACKUP")" "mine.ttf|"
user_keys '711x0x'
expect_eq "how it ended" "$(row -3 1)" "已恢复 1 个字体，1 个没有恢复：1 个没能移动"
expect_eq "kept line" "$(row -3 2)" "有 1 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："
expect_eq "the machine's font's line" "$(row -3 3)" \
  "字体 kept-machine.ttf 没有恢复：需要管理员权限才能写入字体文件夹，没有执行。"
expect_eq "the user's font is back" "$(names "$USER_FONTS")" "mine.ttf|"
expect_eq "user's backup emptied" "$(names "$USER_BACKUP")" ""
expect_file "$BACKUP/kept-machine.ttf"
same_machine_fonts "after restore-all"

echo "-- uninstalling leaves the user's fonts installed"
rm -f "$BACKUP/kept-machine.ttf"
user_keys '710x'
expect_no_file "$SETTINGS"
expect_eq "the user's fonts stay" "$(names "$USER_FONTS")" "mine.ttf|"
expect_eq "their value stays" "$(key_lines HKEY_CURRENT_USER)" \
  "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"$USER_PATH\\\\mine.ttf\"|"
same_machine_fonts "at the end"

echo "-- with the rights, restore-all puts a user's kept font back into the user's fonts"
[[ ${#run_as_user[@]} == 0 ]] && chmod u+w "$FONTS"
mkdir -p "$USER_BACKUP"
: >"$SETTINGS/Opinion.gdk"
mv "$USER_FONTS/mine.ttf" "$USER_BACKUP/mine.ttf"
printf 'REGEDIT4\n' >"$REGISTRY"
font_file "$BACKUP/theirs.ttf" theirs
run_keys '711x'
expect_eq "the heading as ever" "$(row 1 2)" "软件将提供以下服务，请选择相对应的数字运作软件："
expect_eq "the user's font" "$(names "$USER_FONTS")" "mine.ttf|"
expect_eq "the machine's font" "$(names "$FONTS")" "machine.ttf|theirs.ttf|"
expect_eq "user value" "$(key_lines HKEY_CURRENT_USER)" \
  "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"$USER_PATH\\\\mine.ttf\"|"
expect_eq "machine value" "$(key_lines HKEY_LOCAL_MACHINE)" \
  "\"GlyphDesk Probe Sans 5 (TrueType)\"=\"theirs.ttf\"|"
expect_no_file "$SETTINGS"

finish
