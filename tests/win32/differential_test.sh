#!/usr/bin/env bash
# The stand-in interpreter against Wine's cmd.exe: every line shape the tool
# writes (tests/differential/line_shapes.txt, which e2e.line_shapes keeps
# whole) is run by both on identical starting trees, and the trees, answer
# files, output, errorlevels and fonts-key values they leave are compared
# (tests/differential/compare.py, which lists the layouts it folds and
# Wine's known faults beside what Windows does).
#   bash tests/win32/differential_test.sh
# The stand-in is GLYPHDESK_STANDIN when set, else built for this host into
# build-win32/native-standin (the program alone, some seconds).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"

standin=${GLYPHDESK_STANDIN:-}
if [[ -z $standin ]]; then
  native=${GLYPHDESK_WIN32_BUILD:-$root/build-win32}/native-standin
  mkdir -p "$native"
  if ! { cmake -S "$root" -B "$native" -DGLYPHDESK_TESTS=OFF -DCMAKE_BUILD_TYPE=Release &&
    cmake --build "$native" -j"${GLYPHDESK_WIN32_JOBS:-4}" --target glyphdesk-cmd; } \
    >"$native/build.log" 2>&1; then
    tail -20 "$native/build.log"
    echo "differential: 0 passed, 1 failed"
    exit 1
  fi
  standin=$native/bin/glyphdesk-cmd
fi
command -v python3 >/dev/null || { echo "differential: no python3"; echo "differential: 0 passed, 1 failed"; exit 1; }

wine_setup
status=0
env "${WINE_ENV[@]}" python3 "$root/tests/differential/compare.py" "$standin" \
  "$root/tests/differential/line_shapes.txt" "$WINEPREFIX/drive_c" || status=$?
exit $status
