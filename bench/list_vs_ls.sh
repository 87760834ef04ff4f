#!/usr/bin/env bash
# Times a whole listing of a fonts folder of 1000 files through the real
# binaries (main menu key 1, then 2 and 2: by size, largest first; its five runs
# of the stand-in interpreter included) against
#   sh -c 'ls -l --sort=size DIR > FILE'
# on the same folder, side by side in each round, and prints the medians and
# their ratio (target: below 1.0).
#
# One listing is the difference between a run that lists LISTS times and a run
# that only opens the listing menu, divided by LISTS, so that start-up drops
# out. For context it also times one run of the interpreter on an empty
# batch file, the floor under each of the five.
#
# Usage: bench/list_vs_ls.sh [BIN_FOLDER] [ROUNDS] [LISTS]
set -euo pipefail
bin=$(realpath "${1:-build/bin}")
rounds=${2:-21}
lists=${3:-10}
files=1000
[[ -x $bin/glyphdesk && -x $bin/glyphdesk-cmd ]] || { echo "needs glyphdesk and glyphdesk-cmd in $bin" >&2; exit 1; }

root=$(mktemp -d /tmp/glyphdesk-list-bench.XXXXXX)
trap 'rm -rf "$root"' EXIT
export GLYPHDESK_DRIVE_C=$root/drive_c USERPROFILE='C:\Users\bench' COMPUTERNAME=BENCH
export GLYPHDESK_OPEN=  # the report is opened by nothing
unset GLYPHDESK_FONTS GLYPHDESK_SCREEN_LOG
fonts=$GLYPHDESK_DRIVE_C/Windows/Fonts
settings="$GLYPHDESK_DRIVE_C/Users/bench/Application Data/Morvex/GlyphDesk"
mkdir -p "$root/work" "$fonts" "$settings"
: >"$settings/Setting.gdk"

# 1000 files of sizes from a few bytes to megabytes (sparse), half of them
# under names the catalogue knows.
names=(ARIAL.TTF ARIALBD.TTF COUR.TTF SIMHEI.TTF SIMSUN.TTC simsun.ttc TIMES.TTF verdana.TTF
  georgia.TTF impact.TTF)
for i in $(seq 1 "$files"); do
  if ((i <= ${#names[@]})); then name=${names[i - 1]}; else name="Font Family $i.ttf"; fi
  truncate -s $(((i * 7919) % 5000000)) "$fonts/$name"
done

cd "$root/work"
keys_list="1$(printf '22%.0s' $(seq "$lists"))"
run_tool() { printf '%s' "$1" | "$bin/glyphdesk" >/dev/null 2>&1 || true; }
run_tool 1  # the first run makes the drive's folders

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
printf '@echo off\r\n' >"$root/empty.bat"
list_times=()
ls_times=()
empty_times=()
for _ in $(seq "$rounds"); do
  start=$(now_us); run_tool 1; base=$(($(now_us) - start))
  start=$(now_us); run_tool "$keys_list"; full=$(($(now_us) - start))
  list_times+=($(((full - base) / lists)))
  start=$(now_us); sh -c 'ls -l --sort=size "$1" > "$2"' sh "$fonts" "$root/ls.txt"
  ls_times+=($(($(now_us) - start)))
  start=$(now_us); "$bin/glyphdesk-cmd" "$root/empty.bat" >/dev/null; empty_times+=($(($(now_us) - start)))
done

rows=$(($(iconv -f CP936 -t UTF-8 Fonts.Txt | grep -c ' B ')))
[[ $rows == "$files" ]] || { echo "the report holds $rows rows, not $files" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
list_median=$(median "${list_times[@]}")
ls_median=$(median "${ls_times[@]}")
empty_median=$(median "${empty_times[@]}")
printf 'whole listing of %d files:   median %s ms over %d rounds of %d listings\n' \
  "$files" "$(ms "$list_median")" "$rounds" "$lists"
printf "sh -c 'ls -l --sort=size':  median %s ms over %d rounds\n" "$(ms "$ls_median")" "$rounds"
printf 'of which the five interpreter runs cost at least 5 x %s ms (one run of an empty batch)\n' \
  "$(ms "$empty_median")"
printf 'ratio listing / ls -l: %s (target below 1.0)\n' \
  "$(awk -v a="$list_median" -v b="$ls_median" 'BEGIN { printf "%.2f", a / b }')"
