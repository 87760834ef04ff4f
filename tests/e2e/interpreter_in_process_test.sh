#!/usr/bin/env bash
# The tool runs its batch files in a forked child that carries the stand-in
# interpreter's code. The same session of keys, once that way and once through
# the glyphdesk-cmd program (GLYPHDESK_INTERPRETER), must leave the same
# screens, the same exit, the same output and the same files.
source "$(dirname "$0")/lib.sh" "$1"

# A fresh drive and work folder with fonts of fixed sizes and times.
fresh_drive() {
  rm -rf "$GLYPHDESK_DRIVE_C" "$WORK"
  mkdir -p "$WORK" "$FONTS/sub"
  head -c 300 /dev/zero >"$FONTS/simsun.ttc"
  head -c 12345 /dev/zero >"$FONTS/My Font.ttf"
  head -c 7 /dev/zero >"$FONTS/ARIAL.TTF"
  head -c 2000000 /dev/zero >"$FONTS/MSYH.TTF"
  touch -d '2020-02-03 04:05' "$FONTS"/*.tt? "$FONTS"/*.TT?
}

# Every file and folder under the drive and the work folder, with the sum of
# its bytes.
files_left() {
  (cd "$ROOT" && find drive_c work -printf '%y %p\n' | sort &&
    find drive_c work -type f -exec md5sum {} + | sort -k2)
}

# One session: first use (recoverable mode), listings by size and by
# extension, the settings screen (permanent mode), the exit screen.
KEYS='2122013105100'
declare -A seen
for way in in-process program; do
  fresh_drive
  if [[ $way == program ]]; then
    GLYPHDESK_INTERPRETER=$BIN/glyphdesk-cmd run_keys "$KEYS"
  else
    unset GLYPHDESK_INTERPRETER
    run_keys "$KEYS"
  fi
  seen[$way.status]=$STATUS
  seen[$way.screens]=$(cat "$LOG")
  seen[$way.stdout]=$(cat "$ROOT/stdout" "$ROOT/stderr")
  seen[$way.files]=$(files_left)
done

expect_eq "the session reached the exit" "${seen[in-process.status]}" "0"
expect_eq "several screens" "$(($(grep -c '^----$' <<<"${seen[in-process.screens]}") > 8))" "1"
# The listings set the editor's word wrap through regedit; the settings
# screen left the permanent mode's marker.
expect_eq "the registry was written" "$(grep -c 'drive_c/Windows/registry.reg' <<<"${seen[in-process.files]}")" "2"
expect_eq "the mode was stored" "$(grep -c 'GlyphDesk/Setting.gdk' <<<"${seen[in-process.files]}")" "2"
for what in status screens stdout files; do
  if [[ ${seen[in-process.$what]} != "${seen[program.$what]}" ]]; then
    fail "$what differ between the forked child and glyphdesk-cmd"
    diff <(echo "${seen[in-process.$what]}") <(echo "${seen[program.$what]}") | head -20
  fi
done
finish
