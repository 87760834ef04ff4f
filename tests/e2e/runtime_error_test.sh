#!/usr/bin/env bash
# The run-time error stop as the user meets it: an interpreter that cannot be
# started, and a current directory that may not be written to, where the
# first batch file cannot be made.
source "$(dirname "$0")/lib.sh" "$1"

# The interpreter is not there: the program says which and why, ends with
# error 2 and leaves no batch file behind.
GLYPHDESK_INTERPRETER=/nonexistent run_keys '0x'
expect_eq "no interpreter: exit code" "$STATUS" "2"
expect_eq "no interpreter: the reason" "$(head -n 1 "$ROOT/stdout" | tr -d '\r')" \
  "无法启动命令解释器 /nonexistent：系统找不到指定的文件。"
[[ $(sed -n 2p "$ROOT/stdout") =~ ^Runtime\ error\ 2\ at ]] || fail "no interpreter: the report"
expect_eq "no interpreter: work files left" "$(ls -A "$WORK")" ""

readonly_dir=$ROOT/readonly
mkdir -p "$readonly_dir"
chmod 555 "$readonly_dir"
# The programs run from a folder of the test's own, whatever the rights on
# the build folder and the folders above it.
programs=$ROOT/bin
mkdir -p "$programs"
cp "$GLYPHDESK" "$BIN/glyphdesk-cmd" "$programs/"
chmod 755 "$programs" "$programs/glyphdesk" "$programs/glyphdesk-cmd"
run_as_user=()
if [[ $(id -u) == 0 ]]; then
  # Root may write anywhere; drop to an unprivileged user for the run.
  command -v setpriv >/dev/null || { skip_part "no setpriv to drop root rights"; finish; }
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chmod o+rx "$ROOT"
  # Drive C: is the user's own, so that only the current directory fails.
  mkdir -p "$GLYPHDESK_DRIVE_C"
  chown 65534:65534 "$GLYPHDESK_DRIVE_C"
fi

set +e
(cd "$readonly_dir" && "${run_as_user[@]}" env HOME="$ROOT" "$programs/glyphdesk" </dev/null >"$ROOT/stdout" 2>"$ROOT/stderr")
status=$?
set -e

expect_eq "exit code" "$status" "5"
expect_eq "the reason" "$(head -n 1 "$ROOT/stdout" | tr -d '\r')" "无法创建文件 Open.bat：拒绝访问。"
second=$(sed -n 2p "$ROOT/stdout" | tr -d '\r')
[[ $second =~ ^Runtime\ error\ 5\ at\ \$[0-9A-F]{8}$ ]] || fail "second line: [$second]"
places=$(grep -c -E $'^  \\$[0-9A-F]{8}\r$' "$ROOT/stdout" || true)
((places >= 1 && places <= 9)) || fail "place lines: $places"
[[ $(tail -c 2 "$ROOT/stdout" | od -An -c | tr -d ' ') == '\r\n' ]] || fail "no closing line end"
expect_eq "nothing else on stdout" "$(sed 1d "$ROOT/stdout" | grep -c -v -E $'^(Runtime error|  \\$|\r$)' || true)" "0"
finish
