#!/usr/bin/env bash
# Every action (add, add of two, delete, restore, restore-all, also with a
# kept font's name taken in the fonts folder) with the tool
# and its interpreter killed together: at every batch run of the action in
# turn, before and after each of its commands in turn (the parts of a line
# between && count one each, so that a kill falls between a move and its
# ren too). Then the tool starts again and, before its main menu, puts right
# what the killed run left. After that start: every font is under its own
# name in exactly one place, the registry names exactly the fonts in the
# fonts folder, no work file of the program is left, and the files planted
# under work-like names are as they were. The same for the current user's
# fonts, in a run without administrator rights: their folder, their backup
# folder and HKCU with each file's full path, the machine's fonts untouched.
source "$(dirname "$0")/lib.sh" "$1"
# shellcheck source=kill_lib.sh
source "$(dirname "$0")/kill_lib.sh"

BACKUP=$SETTINGS/DFonts
STATE=$ROOT/state
REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
PLANTED='~GlyphDesk-1-1.tmp'

# The interpreter the tool runs (kill_lib.sh): at run KILL_RUN it kills the
# tool and itself at once after KILL_AFTER commands.
export GLYPHDESK_INTERPRETER=$ROOT/crashing-cmd
write_killing_interpreter "$GLYPHDESK_INTERPRETER" with-tool

# The value data of a user's font is its file's full path, as REGEDIT4
# writes it.
USER_DATA='C:\\Users\\tester\\AppData\\Local\\Microsoft\\Windows\\Fonts\\'

# The fixture: a.ttf and b.ttf installed and registered, c.ttf and d.ttf
# kept in the backup folder, e.ttf and f.ttf to add from outside the drive;
# a file under a work-like name in each folder, which no record names. With
# "taken", C.TTF installed and registered too, which takes c.ttf's name.
# With "user", all of that in the current user's fonts, in a run that cannot
# write the machine's fonts folder (which holds a planted file alone).
fixture() {
  [[ ! -d $FONTS ]] || chmod u+w "$FONTS"
  rm -rf "$GLYPHDESK_DRIVE_C" "$STATE" "${WORK:?}"/* "$ROOT/src"
  RUN_AS=()
  AT_FONTS=$FONTS AT_BACKUP=$BACKUP KEY_ROOT=HKEY_LOCAL_MACHINE DATA=
  if [[ ${1:-} == user ]]; then
    AT_FONTS=$USER_FONTS AT_BACKUP=$BACKUP/User KEY_ROOT=HKEY_CURRENT_USER DATA=$USER_DATA
  fi
  mkdir -p "$SETTINGS" "$FONTS" "$AT_FONTS" "$AT_BACKUP" "$ROOT/src" "$STATE/fonts"
  : >"$SETTINGS/Opinion.gdk"  # the mode that keeps deleted fonts
  FONT_TURN=0
  local name
  for name in a b; do font_file "$AT_FONTS/$name.ttf" "$name"; done
  for name in c d; do font_file "$AT_BACKUP/$name.ttf" "$name"; done
  for name in e f; do font_file "$ROOT/src/$name.ttf" "$name"; done
  local taken=()
  if [[ ${1:-} == taken ]]; then
    font_file "$FONTS/C.TTF" C  # GlyphDesk Probe Sans 7
    taken=('"GlyphDesk Probe Sans 7 (TrueType)"="C.TTF"')
  fi
  printf '%s\n' REGEDIT4 "" \
    "[$KEY_ROOT\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]" \
    "\"GlyphDesk Probe Sans 1 (TrueType)\"=\"${DATA}a.ttf\"" \
    "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"${DATA}b.ttf\"" "${taken[@]}" >"$REGISTRY"
  printf 'planted in fonts' >"$AT_FONTS/$PLANTED"
  printf 'planted in backup' >"$AT_BACKUP/$PLANTED"
  cp "$AT_FONTS"/*.ttf "$AT_BACKUP"/*.ttf "$ROOT/src"/*.ttf "$STATE/fonts/"
  [[ ! -e $FONTS/C.TTF ]] || cp "$FONTS/C.TTF" "$STATE/fonts/"
  if [[ ${1:-} == user ]]; then
    printf 'planted in the machine fonts' >"$FONTS/$PLANTED"
    without_rights
  fi
}

# without_rights: the runs that follow cannot write the machine's fonts
# folder: as root, they run as an unprivileged user who owns every other
# file of the test; otherwise the folder is made read-only.
without_rights() {
  if [[ $(id -u) == 0 ]]; then
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    : >"$LOG"
    chown -R 65534:65534 "$ROOT"
    chown root:root "$FONTS"
    [[ -z ${GLYPHDESK_BATCH_LOG:-} ]] || chown 65534:65534 "$GLYPHDESK_BATCH_LOG"
  fi
  chmod 555 "$FONTS"
}

# action | keys up to and including the confirming key (the run ends at the
# next key read) | the fonts that may be added | the fixture's variant
cases=(
  "add|2$ROOT/src/e.ttf\\r|e.ttf"
  "add of two|2'$ROOT/src/e.ttf' '$ROOT/src/f.ttf'\\r|e.ttf f.ttf"
  "delete|322""1\\r|"
  "restore|622""1\\r|"
  "restore-all|711||"
  "restore-all, a name taken|711||taken"
  "add, the user's|2$ROOT/src/e.ttf\\r|e.ttf|user"
  "delete, the user's|322""1\\r||user"
  "restore, the user's|622""1\\r||user"
  "restore-all, the user's|711||user"
)

# The data of every value of the fonts key, one a line, sorted: the file's
# name, for the user's fonts what follows the path of their folder (a value
# of another key, or with another path, stays whole and so differs).
registered() {
  local data=${DATA//\\/\\\\}
  sed -n "/^\[$KEY_ROOT\\\\Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts\]/,/^\[/s/^\"GlyphDesk Probe [^\"]*\"=\"$data\\(.*\\)\"\r\\?\$/\\1/p" \
    "$REGISTRY" | sort
}

# check WHAT ADDED: the promises after the start that followed a kill.
check() {
  local what=$1 added=$2 name places
  local fixed=(a.ttf b.ttf c.ttf d.ttf)
  [[ ! -e $STATE/fonts/C.TTF ]] || fixed+=(C.TTF)
  for name in "${fixed[@]}" $added; do
    places=0
    for folder in "$AT_FONTS" "$AT_BACKUP"; do
      if [[ -e $folder/$name ]]; then
        cmp -s "$folder/$name" "$STATE/fonts/$name" || fail "$what: $name is not whole in $folder"
        places=$((places + 1))
      fi
    done
    case $name in
      e.ttf | f.ttf) ((places <= 1)) || fail "$what: $name added twice" ;;
      *) ((places == 1)) || fail "$what: $name is in $places places" ;;
    esac
  done
  local left
  left=$(cd "$GLYPHDESK_DRIVE_C" && find . -type f \( -name '~GlyphDesk-*' -o -name '*.part' \
    -o -iname 'Journal.*' \) ! -name "$PLANTED" | sort)
  [[ -z $left ]] || fail "$what: work files left: $left"
  left=$(cd "$WORK" && find . -iname 'Journal.*')
  [[ -z $left ]] || fail "$what: the record left in the working folder: $left"
  expect_eq "$what: planted in fonts" "$(cat "$AT_FONTS/$PLANTED")" "planted in fonts"
  expect_eq "$what: planted in backup" "$(cat "$AT_BACKUP/$PLANTED")" "planted in backup"
  expect_eq "$what: the registry against the fonts folder" "$(registered | tr '\n' ' ')" \
    "$(cd "$AT_FONTS" && ls -- *.ttf *.TTF 2>/dev/null | sort | tr '\n' ' ')"
  if [[ $AT_FONTS != "$FONTS" ]]; then
    expect_eq "$what: the machine's fonts" "$(ls -A "$FONTS")" "$PLANTED"
    expect_eq "$what: the machine's key" "$(grep -c '^\[HKEY_LOCAL_MACHINE' "$REGISTRY")" "0"
    expect_eq "$what: the machine's kept fonts" "$(ls -A "$BACKUP")" "User"
  fi
}

for entry in "${cases[@]}"; do
  IFS='|' read -r action keys added variant <<<"$entry"
  fixture "$variant"
  COUNT_COMMANDS=1 run_keys "$keys"
  last=$(cat "$STATE/runs")
  cp -r "$STATE" "$ROOT/calm"
  # The runs of the start-up before the action.
  fixture "$variant"
  run_keys ""
  first=$(($(cat "$STATE/runs") + 1))
  ((last >= first)) || fail "$action: no batch run of its own on a calm run"
  echo "-- $action: tool and interpreter killed at each of its batch runs $first..$last"
  kills=0
  for run in $(seq "$first" "$last"); do
    for ((after = 0; after <= $(cat "$ROOT/calm/commands.$run"); after++)); do
      fixture "$variant"
      KILL_RUN=$run KILL_AFTER=$after run_keys "$keys"
      [[ -e $STATE/killed ]] || { fail "$action: run $run after $after not killed"; continue; }
      recorded=no
      [[ -e $SETTINGS/Journal.Txt ]] && recorded=yes
      rm -f "$STATE/runs"
      run_keys ""
      what="$action killed at run $run after $after commands"
      what+=" ($(tail -n 1 "$STATE/cut.bat" | tr -d '\r' | iconv -f CP936 -t UTF-8 | cut -c 1-70))"
      check "$what" "$added"
      if [[ $recorded == yes ]]; then
        grep -q '^上次未完成的操作已处理：' <(screen 1) || fail "$what: row 1 says nothing put right"
      fi
      kills=$((kills + 1))
    done
  done
  echo "   $kills kills"
  rm -rf "$ROOT/calm"
done
chmod u+w "$FONTS"
finish
