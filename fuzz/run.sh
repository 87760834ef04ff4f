#!/usr/bin/env bash
# Runs the fuzz targets of a build made with -DGLYPHDESK_FUZZ=ON: first every
# reproducer in fuzz/regressions/<target>/ through its target once, then each
# target for GLYPHDESK_FUZZ_SECONDS (default 60) from its seed corpus in
# fuzz/corpus/<target>/, up to JOBS targets at a time. Fails when a
# reproducer or a run crashes, breaks a property, leaks or times out; the
# input that did it is kept in the run's folder and its log is printed.
# Usage: fuzz/run.sh BUILD_FOLDER [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
jobs=${2:-4}
seconds=${GLYPHDESK_FUZZ_SECONDS:-60}
# One input may take this long; the reproducers of super-linear paths are
# made to take far longer than this when the path is not linear.
timeout=${GLYPHDESK_FUZZ_TIMEOUT:-20}
work=$(mktemp -d /tmp/glyphdesk-fuzz-run.XXXXXX)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=()
for source in "$root"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done

# The first lines of what went wrong in a target's log: the broken property
# and what was seen, or the sanitizer's or libFuzzer's report.
show_failure() {
  local first
  first=$(grep -m1 -n -E '== property broken|ERROR: |Sanitizer' "$1" | cut -d: -f1 || true)
  if [[ -z $first ]]; then tail -n 12 "$1"; else sed -n "${first},$((first + 6))p" "$1"; fi |
    cut -c1-300 | sed 's/^/        /'
}

failed=0
echo "== fuzz regressions"
for target in "${targets[@]}"; do
  binary=$build/bin/fuzz_$target
  [[ -x $binary ]] || { echo "missing $binary"; exit 1; }
  [[ -d $root/fuzz/regressions/$target ]] || continue
  for input in "$root"/fuzz/regressions/"$target"/*; do
    log=$work/regression-$target-$(basename "$input").log
    start=$(date +%s%N)
    if (cd "$work" && "$binary" -runs=0 -timeout="$timeout" -rss_limit_mb=4096 "$input" \
      >"$log" 2>&1); then
      printf '  pass  %-16s %-28s %6d ms\n' "$target" "$(basename "$input")" \
        $((($(date +%s%N) - start) / 1000000))
    else
      printf '  FAIL  %-16s %s\n' "$target" "$(basename "$input")"
      show_failure "$log"
      failed=1
    fi
  done
done

echo "== fuzzing each target for $seconds s, $jobs at a time"
run_target() {
  local target=$1
  local corpus=$work/corpus-$target
  mkdir -p "$corpus" "$work/artifacts-$target"
  if [[ -d $root/fuzz/corpus/$target ]]; then cp "$root"/fuzz/corpus/"$target"/* "$corpus"/; fi
  (cd "$work" && "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" \
    -rss_limit_mb=4096 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts-$target/" "$corpus") >"$work/fuzz-$target.log" 2>&1
}
pids=()
names=()
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_target "$target" &
  pids+=($!)
  names+=("$target")
done
for i in "${!pids[@]}"; do
  target=${names[$i]}
  if wait "${pids[$i]}"; then
    printf '  pass  %-16s %s\n' "$target" \
      "$(grep -m1 -oE 'stat::number_of_executed_units: *[0-9]+' "$work/fuzz-$target.log" |
         sed 's/.*: */runs: /')"
  else
    printf '  FAIL  %-16s (log and input below)\n' "$target"
    show_failure "$work/fuzz-$target.log"
    ls "$work/artifacts-$target" | sed "s|^|        kept: $work/artifacts-$target/|"
    failed=1
  fi
done

if ((failed)); then
  echo "== fuzzing failed; inputs and logs in $work"
  exit 1
fi
rm -rf "$work"
echo "== fuzzing found nothing"
