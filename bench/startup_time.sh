#!/usr/bin/env bash
# Times start-up to the first screen: the console set up, the computer name
# read, both markers tested (a dozen-odd runs of the stand-in interpreter),
# up to the first key read. The script of keys is empty, so the program stops
# at that read. Prints the median and the fastest of RUNS runs against the
# target of 50 ms.
#
# Usage: bench/startup_time.sh [BIN_FOLDER] [RUNS]
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-21}
# Taken as a full path before the script changes its directory.
[[ -x $bin/glyphdesk ]] || { echo "startup_time: no program $bin/glyphdesk" >&2; exit 1; }
bin=$(cd "$bin" && pwd)
root=$(mktemp -d /tmp/glyphdesk-startup.XXXXXX)
trap 'rm -rf "$root"' EXIT
export GLYPHDESK_DRIVE_C=$root/drive_c USERPROFILE='C:\Users\bench' COMPUTERNAME=BENCH
mkdir -p "$root/work" "$GLYPHDESK_DRIVE_C/Users/bench/Application Data/Morvex/GlyphDesk"
: >"$GLYPHDESK_DRIVE_C/Users/bench/Application Data/Morvex/GlyphDesk/Setting.gdk"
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

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  start_once
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$((runs / 2))]}
printf 'start-up to the first screen: median %d.%03d ms, fastest %d.%03d ms over %d runs (target 50 ms, ratio %s)\n' \
  $((median / 1000)) $((median % 1000)) $((sorted[0] / 1000)) $((sorted[0] % 1000)) "$runs" \
  "$(awk -v m="$median" 'BEGIN { printf "%.2f", m / 50000 }')"
