#!/usr/bin/env bash
# A drive C: folder that cannot be made or used, and an environment that names
# none: the tool says so on standard error and ends before start-up runs its
# first command, and makes nothing. A home folder of its own gets the default.
source "$(dirname "$0")/lib.sh" "$1"

# run_env KEYS ENV-ARGUMENTS...: run_keys with the tool started through
# "env ENV-ARGUMENTS...".
run_env() {
  local keys=$1
  shift
  : >"$LOG"
  chmod 666 "$LOG"
  set +e
  printf "$keys" | (cd "$WORK" && GLYPHDESK_SCREEN_LOG=$LOG timeout 20 env "$@" "$GLYPHDESK" \
    >"$ROOT/stdout" 2>"$ROOT/stderr")
  STATUS=$?
  set -e
}

expect_stopped() {  # WHAT MESSAGE: ended with the message, before any command
  expect_eq "$1: exit code" "$STATUS" "1"
  expect_eq "$1: standard error" "$(cat "$ROOT/stderr")" "$2"
  expect_eq "$1: screens" "$(screens)" "0"
  expect_eq "$1: work folder" "$(ls -A "$WORK")" ""
}

a_file="$ROOT/a file"
: >"$a_file"
echo "-- a folder below a regular file, and a regular file"
for drive in "$a_file/drive_c" "$a_file"; do
  run_env '0' GLYPHDESK_DRIVE_C="$drive"
  expect_stopped "$drive" "glyphdesk: drive C: cannot be kept in $drive: Not a directory"
done
[[ -f $a_file ]] || fail "the regular file is gone"

echo "-- no HOME, no XDG_DATA_HOME, no GLYPHDESK_DRIVE_C"
[[ -e /.local ]] && had_local=1 || had_local=0
no_home_message="glyphdesk: HOME is not set, so drive C: has no folder: set HOME, or GLYPHDESK_DRIVE_C to the folder that stands for drive C:"
run_env '0' -u HOME -u XDG_DATA_HOME -u GLYPHDESK_DRIVE_C
expect_stopped "no home" "$no_home_message"
if ((!had_local)) && [[ -e /.local ]]; then
  fail "made /.local"
  rm -rf /.local
fi

echo "-- a home folder of its own: drive C: is made there and start-up runs"
home=$ROOT/home
mkdir -p "$home"
run_env '' -u XDG_DATA_HOME -u GLYPHDESK_DRIVE_C HOME="$home"
expect_eq "own home: exit at the end of the keys" "$STATUS" "3"
expect_eq "own home: first-use form" "$(row 1 5)" "这是您第一次使用GlyphDesk，请先设置！"
expect_file "$home/.local/share/glyphdesk/drive_c/Users/tester/Application Data/Morvex/GlyphDesk"

if [[ $(id -u) == 0 ]] && command -v setpriv >/dev/null; then
  echo "-- a user who may not write the folders above drive C:"
  chmod o+rx "$ROOT" "$BIN"
  chmod 777 "$WORK"
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  run_env '0' HOME="$home" GLYPHDESK_DRIVE_C="$ROOT/theirs/drive_c" "${as_nobody[@]}"
  expect_stopped "not writable" \
    "glyphdesk: drive C: cannot be kept in $ROOT/theirs/drive_c: Permission denied"
  run_env '0' -u HOME -u XDG_DATA_HOME -u GLYPHDESK_DRIVE_C "${as_nobody[@]}"
  expect_stopped "no home, may not write /" "$no_home_message"
  expect_no_file "$ROOT/theirs"
fi
finish
