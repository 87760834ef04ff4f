#!/usr/bin/env bash
# Times start-up to the first screen: the console set up, the computer name
# read, both markers tested, up to the first key read (the script of keys is
# empty, so the program stops at that read), against an empty C++ program
# built here, side by side in each round. Prints both medians, their ratio
# and PASS or FAIL against the target of 8; exits 1 on FAIL.
#
# Usage: bench/startup_time.sh [BIN_FOLDER] [RUNS]
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-41}
target=8
# Taken as a full path before the script changes its directory.
[[ -x $bin/glyphdesk ]] || { echo "startup_time: no program $bin/glyphdesk" >&2; exit 1; }
bin=$(cd "$bin" && pwd)
root=$(mktemp -d /tmp/glyphdesk-startup.XXXXXX)
trap 'rm -rf "$root"' EXIT
export GLYPHDESK_DRIVE_C=$root/drive_c USERPROFILE='C:\Users\bench' COMPUTERNAME=BENCH
unset GLYPHDESK_INTERPRETER GLYPHDESK_SCREEN_LOG GLYPHDESK_FONTS
mkdir -p "$root/work" "$GLYPHDESK_DRIVE_C/Users/bench/Application Data/Morvex/GlyphDesk"
: >"$GLYPHDESK_DRIVE_C/Users/bench/Application Data/Morvex/GlyphDesk/Setting.gdk"

compiler=${CXX:-$(command -v c++ || command -v g++ || true)}
[[ -n $compiler ]] || { echo "startup_time: no C++ compiler for the empty program" >&2; exit 1; }
echo 'int main() { return 0; }' >"$root/empty.cpp"
"$compiler" -O2 -o "$root/empty" "$root/empty.cpp"
cd "$root/work"

# One start: a start that gets to the first key read stops there with exit
# code 3, as the script of keys is empty; anything else is a failed start,
# whose time means nothing.
start_once() {
  local status=0
  "$bin/glyphdesk" </dev/null >"$root/stdout" 2>"$root/stderr" || status=$?
  if ((status != 3)); then
    echo "startup_time: the tool did not start (exit code $status):" >&2
    cat "$root/stdout" "$root/stderr" >&2
    exit 1
  fi
}
start_once  # the first run makes the drive's folders

# The clock read without a subshell: a fork here would weigh on the empty
# program's few hundred microseconds.
tool=() empty=()
for _ in $(seq "$runs"); do
  start=${EPOCHREALTIME/[.,]/}
  start_once
  end=${EPOCHREALTIME/[.,]/}
  tool+=($((end - start)))
  start=${EPOCHREALTIME/[.,]/}
  "$root/empty"
  end=${EPOCHREALTIME/[.,]/}
  empty+=($((end - start)))
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
tool_median=$(median "${tool[@]}")
empty_median=$(median "${empty[@]}")
ratio=$(awk -v a="$tool_median" -v b="$empty_median" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "PASS" : "FAIL") }')
printf 'start-up to the first screen %s ms, empty C++ program %s ms (medians of %d): ratio %s, target <= %d %s\n' \
  "$(ms "$tool_median")" "$(ms "$empty_median")" "$runs" "$ratio" "$target" "$verdict"
[[ $verdict == PASS ]]
