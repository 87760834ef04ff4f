#!/usr/bin/env bash
# The desktop opener that "start" runs gets none of the interpreter's
# descriptors beyond standard input, output and error, and the detached child
# that starts it closes them in one call where the system has one, not one
# call per descriptor number up to the limit.
source "$(dirname "$0")/lib.sh" "$1"

cat >"$ROOT/opener" <<END
#!/bin/sh
exec ls -1 /proc/self/fd >"$ROOT/fds.part"
END
chmod +x "$ROOT/opener"
: >"$WORK/Report.Txt"
printf '@echo off\r\nstart Report.Txt\r\n' >"$WORK/Open.bat"

# run_start [PREFIX...]: runs the batch with descriptor 7 open, waits for the
# opener to have listed its descriptors in $ROOT/fds.
run_start() {
  rm -f "$ROOT/fds"
  (cd "$WORK" && GLYPHDESK_OPEN=$ROOT/opener "$@" "$BIN/glyphdesk-cmd" Open.bat 7>"$ROOT/seven")
  for _ in $(seq 100); do
    [[ -s $ROOT/fds.part ]] && mv "$ROOT/fds.part" "$ROOT/fds" && break
    sleep 0.05
  done
  [[ -s $ROOT/fds ]] || fail "the opener did not run"
}

run_start
# ls lists its own directory as one more descriptor.
expect_eq "descriptors of the opener" "$(grep -c -v -x '[012]' "$ROOT/fds" || true)" "1"
grep -q -x 7 "$ROOT/fds" && fail "descriptor 7 reached the opener"

if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  # The leak checker of a sanitizer build cannot run under a tracer.
  run_start env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -qq -e trace=close,close_range -o "$ROOT/trace"
  closes=$(grep -c -E '(^|[0-9] )close\(' "$ROOT/trace" || true)
  ((closes < 100)) || fail "$closes close calls (ulimit -n: $(ulimit -n))"
else
  skip_part "no strace that may trace here"
fi
finish
