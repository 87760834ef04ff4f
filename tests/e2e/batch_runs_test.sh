#!/usr/bin/env bash
# How many batch files one action runs, from its confirming key on: the runs
# of the whole key script less those of the same script stopped just before
# that key. One add, one delete and one restore take at most 4; restoring
# everything at most 8, with 1 font kept as with 300.
source "$(dirname "$0")/lib.sh" "$1"

BACKUP=$SETTINGS/DFonts
export GLYPHDESK_INTERPRETER=$ROOT/counting-cmd
cat >"$GLYPHDESK_INTERPRETER" <<EOF
#!/usr/bin/env bash
echo >>"$ROOT/runs"
exec "$BIN/glyphdesk-cmd" "\$@"
EOF
chmod +x "$GLYPHDESK_INTERPRETER"

# fixture KEPT: mode 2; two fonts installed, KEPT fonts in the backup folder,
# one to add from outside the drive.
fixture() {
  rm -rf "$GLYPHDESK_DRIVE_C" "${WORK:?}"/*
  mkdir -p "$SETTINGS" "$FONTS" "$BACKUP" "$ROOT/src"
  : >"$SETTINGS/Opinion.gdk"
  printf 'aaaa' >"$FONTS/a.ttf"
  printf 'b' >"$FONTS/b.ttf"
  for i in $(seq "$1"); do printf 'kept %d' "$i" >"$BACKUP/kept $i.ttf"; done
  printf 'new' >"$ROOT/src/new.ttf"
}
# runs KEPT KEYS: the batch runs of the tool on a fresh fixture.
runs() {
  fixture "$1"
  : >"$ROOT/runs"
  run_keys "$2"
  wc -l <"$ROOT/runs"
}

# action | fonts kept | keys up to the confirming key | that key | at most | done when
cases=(
  "add|1|2$ROOT/src/new.ttf|\\r|4|$FONTS/new.ttf"
  "delete|1|322""1|\\r|4|$BACKUP/a.ttf"
  "restore|1|622""1|\\r|4|$FONTS/kept 1.ttf"
  "restore-all|1|71|1|8|$FONTS/kept 1.ttf"
  "restore-all|300|71|1|8|$FONTS/kept 300.ttf"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r action kept keys confirm most done <<<"$entry"
  before=$(runs "$kept" "$keys")
  after=$(runs "$kept" "$keys$confirm")
  expect_file "$done"
  echo "-- $action, $kept kept: $((after - before)) batch runs"
  ((after - before <= most)) || fail "$action with $kept kept: $((after - before)) batch runs, at most $most"
done
finish
