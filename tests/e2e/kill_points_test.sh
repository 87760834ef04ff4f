#!/usr/bin/env bash
# Add, delete, restore and restore-all (also with a name taken) with the
# interpreter killed part way: at every batch run of the action in turn,
# after each of its commands in turn. And a newcomer that takes the
# destination name after the check, just before the batch that puts the font
# under its name. After each run: every font's bytes are still on the drive
# (fonts or backup folder, under any name), nothing outside the drive folder
# changed, and a line of success stands only where the action really
# happened.
source "$(dirname "$0")/lib.sh" "$1"
# shellcheck source=kill_lib.sh
source "$(dirname "$0")/kill_lib.sh"

BACKUP=$SETTINGS/DFonts
OUTSIDE=$ROOT/outside
STATE=$ROOT/state

# The interpreter the tool runs (kill_lib.sh): at run KILL_RUN it is killed
# after KILL_AFTER commands, alone.
export GLYPHDESK_INTERPRETER=$ROOT/killing-cmd
write_killing_interpreter "$GLYPHDESK_INTERPRETER" itself

# padded_font FILE BYTES: a real font with BYTES random bytes behind it,
# which the font library ignores; the padding decides the order by size.
padded_font() {
  font_file "$1"
  head -c "$2" /dev/urandom >>"$1"
}

# The fixture: a.ttf and b.ttf installed and registered, c.ttf and d.ttf
# kept in the backup folder, e.ttf to add from a folder outside the drive,
# files outside the drive that no action may touch. For restore-all-taken,
# C.TTF installed as well, which takes the kept c.ttf's name.
fixture() {
  rm -rf "$GLYPHDESK_DRIVE_C" "$OUTSIDE" "$STATE" "${WORK:?}"/*
  mkdir -p "$SETTINGS" "$FONTS" "$BACKUP" "$OUTSIDE/src" "$STATE"
  : >"$SETTINGS/Opinion.gdk"  # the mode that keeps deleted fonts
  FONT_TURN=0
  padded_font "$FONTS/a.ttf" 3000
  padded_font "$FONTS/b.ttf" 1000
  padded_font "$BACKUP/c.ttf" 4000
  padded_font "$BACKUP/d.ttf" 2000
  padded_font "$OUTSIDE/src/e.ttf" 5000
  [[ ${1:-} != restore-all-taken ]] || padded_font "$FONTS/C.TTF" 6000
  printf '%s\n' REGEDIT4 "" \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
    '"GlyphDesk Probe Sans 1 (TrueType)"="a.ttf"' \
    '"GlyphDesk Probe Sans 2 (TrueType)"="b.ttf"' >"$GLYPHDESK_DRIVE_C/Windows/registry.reg"
  printf 'notes' >"$OUTSIDE/notes.txt"
  printf 'my own file' >"$WORK/keep.txt"
  fonts_before=$(cd "$GLYPHDESK_DRIVE_C" && sha1sum Windows/Fonts/* "${BACKUP#"$GLYPHDESK_DRIVE_C"/}"/* |
    cut -d' ' -f1 | sort)
  outside_before=$(outside)
}
# Every file outside the drive folder and the harness's own, and the user's
# file in the working folder, by name and bytes.
outside() {
  (cd "$ROOT" && find . \( -path ./drive_c -o -path ./state -o -path ./work \) -prune -o \
    -type f ! -name screens.log ! -name stdout ! -name stderr -print0 | sort -z |
    xargs -0 sha1sum; sha1sum work/keep.txt)
}
drive_hashes() {
  find "$FONTS" "$BACKUP" -maxdepth 1 -type f -print0 2>/dev/null | xargs -0 -r sha1sum | cut -d' ' -f1
}
has() { [[ -f $1 ]] && cmp -s "$1" "$2"; }

# The actions: mode 2 throughout. KEYS up to and including the confirming
# key; the run ends at the next key read. CLAIM is the line of success;
# HAPPENED tells whether the drive shows the action done (run in $STATE,
# where saved/ holds the fixture's fonts).
actions=(add delete restore restore-all restore-all-taken)
declare -A keys=(
  [add]="2$OUTSIDE/src/e.ttf"'\r'
  [delete]='322''1\r'
  [restore]='622''1\r'
  [restore-all]='711'
  [restore-all-taken]='711'
)
declare -A before_keys=([add]="2$OUTSIDE/src/e.ttf" [delete]='322''1' [restore]='622''1'
  [restore-all]='71' [restore-all-taken]='71')
declare -A claim=(
  [add]="成功将 e.ttf 字体加入系统字体库！"
  [delete]="字体 a.ttf 删除成功！"
  [restore]="字体 c.ttf 恢复成功！"
  [restore-all]="已全部恢复，请按任意键继续"
  [restore-all-taken]="已恢复 1 个字体，1 个没有恢复：1 个字体库中已有同名文件"
)
declare -A destination=([add]=$FONTS/e.ttf [delete]=$BACKUP/a.ttf [restore]=$FONTS/c.ttf
  [restore-all]=$FONTS/c.ttf [restore-all-taken]=$FONTS/d.ttf)
happened() {
  case $1 in
    add) has "$FONTS/e.ttf" "$OUTSIDE/src/e.ttf" ;;
    delete) has "$BACKUP/a.ttf" "$STATE/saved/a.ttf" && [[ ! -e $FONTS/a.ttf ]] ;;
    restore) has "$FONTS/c.ttf" "$STATE/saved/c.ttf" && [[ ! -e $BACKUP/c.ttf ]] ;;
    restore-all)
      has "$FONTS/c.ttf" "$STATE/saved/c.ttf" && has "$FONTS/d.ttf" "$STATE/saved/d.ttf" &&
        [[ -z $(ls -A "$BACKUP" 2>/dev/null) ]]
      ;;
    restore-all-taken)
      has "$FONTS/d.ttf" "$STATE/saved/d.ttf" && has "$FONTS/C.TTF" "$STATE/saved/C.TTF" &&
        has "$BACKUP/c.ttf" "$STATE/saved/c.ttf" && [[ $(ls -A "$BACKUP") == c.ttf ]]
      ;;
  esac
}

# run_action ACTION [KEYS]: the fixture, then the tool with the action's keys.
run_action() {
  fixture "$1"
  mkdir -p "$STATE/saved"
  cp "$FONTS"/* "$BACKUP"/* "$STATE/saved/"
  run_keys "${2:-${keys[$1]}}"
}

# check WHAT ACTION: the three promises after a run. A killed run's WHAT
# ends with the last command it carried out.
check() {
  local what=$1 action=$2
  if [[ -f $STATE/cut.bat ]]; then
    what+=" ($(tail -n 1 "$STATE/cut.bat" | tr -d '\r' | iconv -f CP936 -t UTF-8 | cut -c 1-90))"
  fi
  [[ $(drive_hashes | sort -u | comm -23 <(echo "$fonts_before") -) == "" ]] ||
    fail "$what: a font's bytes are gone from the drive"
  [[ $(outside) == "$outside_before" ]] || fail "$what: a file outside the drive changed"
  if grep -qxF "${claim[$action]}" "$LOG" && ! happened "$action"; then
    fail "$what: \"${claim[$action]}\" without the action done"
  fi
}

for action in "${actions[@]}"; do
  run_action "$action" "${before_keys[$action]}"
  first=$(($(cat "$STATE/runs") + 1))
  COUNT_COMMANDS=1 run_action "$action"
  last=$(cat "$STATE/runs")
  happened "$action" || fail "$action: not done on a calm run"
  grep -qxF "${claim[$action]}" "$LOG" || fail "$action: no \"${claim[$action]}\" on a calm run"
  cp -r "$STATE" "$ROOT/calm"
  echo "-- $action: killed at each of its batch runs $first..$last, after each command"
  for run in $(seq "$first" "$last"); do
    for ((after = 0; after < $(cat "$ROOT/calm/commands.$run"); after++)); do
      KILL_RUN=$run KILL_AFTER=$after run_action "$action"
      check "$action killed at run $run after $after of its commands" "$action"
    done
  done
  rm -rf "$ROOT/calm"

  echo "-- $action: a newcomer under the destination name before the batch that acts"
  NEWCOMER=${destination[$action]} run_action "$action"
  check "$action with a newcomer" "$action"
  expect_file "$STATE/newcomer-made"
  expect_eq "$action: the newcomer" "$(cat "${destination[$action]}")" "a newcomer"
  grep -qxF "${claim[$action]}" "$LOG" && fail "$action: success claimed over a newcomer"
  expect_eq "$action: work files left" "$(ls -A "$FONTS" "$BACKUP" | grep -c '^~GlyphDesk-')" "0"
done
finish
