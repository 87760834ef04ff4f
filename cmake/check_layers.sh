#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or a
# private header of another part. The layers and their order, lowest first,
# are GLYPHDESK_LAYERS of the top CMakeLists.txt, the one place that names
# them; the stand-in interpreter, src/standin, is a program of its own over
# host.
# The tool's program file, src/program/main.cpp, is in none of the libraries:
# it puts them together (the command line above the screens' entry included)
# and hands the platform the interpreter the program carries, so it alone may
# include every layer and the interpreter's entry header, standin/entry.h,
# and no other header of it; the contract test of the tool's lines
# (tests/standin/tool_commands_test.cpp) may include src/batch.
# A file's layer is the folder it sits in (its tests included); the shared
# test headers under tests/ count as the highest layer they include. The
# end-to-end suites under tests/ may use every layer.
# Usage: check_layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

read -r -a layers < <(sed -n 's/^set(GLYPHDESK_LAYERS \(.*\))$/\1/p' CMakeLists.txt)
if ((${#layers[@]} == 0)); then
  echo "layers: no set(GLYPHDESK_LAYERS ...) line in CMakeLists.txt"
  exit 1
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
standin=100  # beside the layers: sees host and itself only
standin_entry=standin/entry.h  # what the tool's program may include of it
# The contract test of the tool's lines against the interpreter feeds it what
# the batch module writes: it alone of the stand-in's tests sees that module.
contract_test=tests/standin/tool_commands_test.cpp
tool_program=src/program/main.cpp

# The quoted includes of a file, one a line.
includes() { sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"; }

# The rank of an included path, by its first folder; empty when it is not
# one of ours (a header beside the file, say).
declare -A header_rank
rank_of_include() {
  local first=${1%%/*}
  if [[ $1 != */* ]]; then return; fi
  if [[ -n ${header_rank[$1]:-} ]]; then echo "${header_rank[$1]}"; return; fi
  if [[ $first == standin ]]; then echo $standin; return; fi
  echo "${rank[$first]:-}"
}

# Shared test headers (tests/support, tests/inventory): the highest layer
# they include, found over a few rounds as they may include each other.
for round in 1 2 3; do
  for header in tests/support/*.h tests/inventory/*.h; do
    [[ -e $header ]] || continue
    name=${header#tests/}
    highest=0
    while read -r included; do
      r=$(rank_of_include "$included")
      [[ -n $r && $r -gt $highest ]] && highest=$r
    done < <(includes "$header")
    header_rank[$name]=$highest
  done
done

failures=0
fail() { echo "$1: includes \"$2\": $3"; failures=$((failures + 1)); }

check() {  # file, its own rank
  local file=$1 own=$2 included r
  while read -r included; do
    # The sides of the platform are private to it.
    if [[ $included == platform/posix/* || $included == platform/win32/* ]] &&
       [[ $file != src/platform/* ]]; then
      fail "$file" "$included" "a private header of the platform's side"
      continue
    fi
    if [[ $file == "$tool_program" ]]; then
      [[ $included == standin/* && $included != "$standin_entry" ]] &&
        fail "$file" "$included" "the program sees only the stand-in's entry"
      continue
    fi
    r=$(rank_of_include "$included")
    [[ -z $r ]] && continue
    if ((own == standin)); then
      [[ $file == "$contract_test" && $included == batch/* ]] && continue
      ((r == standin || r == ${rank[host]})) ||
        fail "$file" "$included" "the stand-in sees only src/host and itself"
    elif ((r == standin)); then
      fail "$file" "$included" "the stand-in is a program of its own"
    elif ((r > own)); then
      fail "$file" "$included" "a layer above this one"
    fi
  done < <(includes "$file")
}

while IFS= read -r file; do
  case $file in
    src/standin/* | tests/standin/*) own=$standin ;;
    src/*/*)
      layer=${file#src/}
      layer=${layer%%/*}
      own=${rank[$layer]:-}
      if [[ -z $own ]]; then
        echo "$file: in no known layer"
        failures=$((failures + 1))
        continue
      fi
      ;;
    tests/support/* | tests/inventory/*)
      name=${file#tests/}
      own=${header_rank[${name%.*}.h]:-0}
      ;;
    *) continue ;;
  esac
  check "$file" "$own"
done < <(find src tests -name '*.cpp' -o -name '*.h' | sort)

if ((failures)); then
  echo "layers: $failures include(s) against the layers"
  exit 1
fi
echo "layers: every include goes downward"
