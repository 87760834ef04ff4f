#!/usr/bin/env bash
# The command line in a run without administrator rights (the fonts folder
# cannot be written): add, list, delete and restore act on the current
# user's fonts, their values under HKCU with each file's full path, and a
# font whose value name a machine font has is refused; the machine's fonts
# and key stay as they were.
source "$(dirname "$0")/lib.sh" "$1"

SRC=$ROOT/src
BACKUP=$SETTINGS/DFonts
REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
USER_PATH='C:\\Users\\tester\\AppData\\Local\\Microsoft\\Windows\\Fonts'
mkdir -p "$SETTINGS" "$FONTS" "$SRC"
: >"$SETTINGS/Opinion.gdk"  # deleted fonts are kept
font_file "$FONTS/machine.ttf" machine  # GlyphDesk Probe Sans 1
font_file "$SRC/mine.ttf" mine          # GlyphDesk Probe Sans 2
cat "$GLYPHDESK_TEST_FONTS/GdProbe-1.ttf" >"$SRC/same.ttf"
printf '%s\n' REGEDIT4 "" \
  '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
  '"GlyphDesk Probe Sans 1 (TrueType)"="machine.ttf"' >"$REGISTRY"

# As root, the runs drop to an unprivileged user who owns every file but
# the fonts folder; otherwise the folder is made read-only.
RUN_AS=()
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || { skip_part "no setpriv to drop root rights"; finish; }
  RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chown -R 65534:65534 "$ROOT"
  chown root:root "$FONTS"
  chmod 755 "$FONTS"
  chmod o+rx "$BIN"
  if [[ -n ${GLYPHDESK_BATCH_LOG:-} ]]; then
    touch "$GLYPHDESK_BATCH_LOG" && chown 65534:65534 "$GLYPHDESK_BATCH_LOG"
  fi
else
  chmod a-w "$FONTS"
  trap 'chmod u+w "$FONTS"; rm -rf "$ROOT"' EXIT
fi
machine_before=$(cd "$FONTS" && find . -printf '%p %s\n' | sort | md5sum)

# cli ARGS...: runs the tool as the user in $WORK; sets STATUS and OUT.
cli() {
  set +e
  (cd "$WORK" && ${RUN_AS[@]+"${RUN_AS[@]}"} timeout 20 "$GLYPHDESK" "$@" </dev/null \
    >"$ROOT/out" 2>"$ROOT/err")
  STATUS=$?
  set -e
  OUT=$(cat "$ROOT/out")
}

# field NAME: that field of each JSON line of $OUT, joined by commas.
field() {
  python3 -c '
import json, sys
print(",".join(str(json.loads(line).get(sys.argv[1])) for line in sys.stdin.read().splitlines()))
' "$1" <<<"$OUT"
}

# key_lines ROOT: the probe values under the fonts key of ROOT, joined by "|".
key_lines() {
  awk -v key="[$1\\\\Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts]" '
    /^\[/ { inside = ($0 == key) } inside && /^"GlyphDesk Probe/ { printf "%s|", $0 }
  ' "$REGISTRY"
}

names() { (cd "$1" 2>/dev/null && ls -A | tr '\n' '|'); }

MINE="\"GlyphDesk Probe Sans 2 (TrueType)\"=\"$USER_PATH\\\\mine.ttf\"|"
MACHINE='"GlyphDesk Probe Sans 1 (TrueType)"="machine.ttf"|'

cli add --json "$SRC/mine.ttf"
expect_eq "add: exit" "$STATUS" 0
expect_eq "add: result" "$(field result)" "added"
expect_eq "add: into the user's fonts" "$(names "$USER_FONTS")" "mine.ttf|"
expect_eq "add: the user's value" "$(key_lines HKEY_CURRENT_USER)" "$MINE"

cli add --json "$SRC/mine.ttf"
expect_eq "add again: exit" "$STATUS" 0
expect_eq "add again: result" "$(field result)" "unchanged"

cli add --json "$SRC/same.ttf"
expect_eq "a machine font's value name: exit" "$STATUS" 1
expect_eq "a machine font's value name: result" "$(field result)" "refused"
expect_eq "a machine font's value name: reason" "$(field reason)" "系统字体库中已有同名字体。"
expect_eq "a machine font's value name: not copied" "$(names "$USER_FONTS")" "mine.ttf|"

cli list --json
expect_eq "list: exit" "$STATUS" 0
expect_eq "list: the user's fonts" "$(field name)" "mine.ttf"
expect_eq "list: registered by its path" "$(field registered)" "GlyphDesk Probe Sans 2 (TrueType)"

cli delete --json mine.ttf
expect_eq "delete: exit" "$STATUS" 0
expect_eq "delete: result" "$(field result)" "deleted"
expect_eq "delete: kept for the user" "$(names "$BACKUP/User")" "mine.ttf|"
expect_eq "delete: the user's value gone" "$(key_lines HKEY_CURRENT_USER)" ""

cli restore --json mine.ttf
expect_eq "restore: exit" "$STATUS" 0
expect_eq "restore: result" "$(field result)" "restored"
expect_eq "restore: back in the user's fonts" "$(names "$USER_FONTS")" "mine.ttf|"
expect_eq "restore: the user's value back" "$(key_lines HKEY_CURRENT_USER)" "$MINE"

expect_eq "the machine's fonts" "$(cd "$FONTS" && find . -printf '%p %s\n' | sort | md5sum)" \
  "$machine_before"
expect_eq "the machine's key" "$(key_lines HKEY_LOCAL_MACHINE)" "$MACHINE"
finish
