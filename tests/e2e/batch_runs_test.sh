#!/usr/bin/env bash
# How many batch files one action runs, from its confirming key on: the runs
# of the whole key script less those of the same script stopped just before
# that key. One add, one delete and one restore take at most 4; restoring
# everything at most 8, with 1 font kept as with 300, and whether none, some
# or all of the kept fonts' names are taken in the fonts folder; adding 1 or
# 20 fonts dropped together takes as many as adding one.
source "$(dirname "$0")/lib.sh" "$1"

BACKUP=$SETTINGS/DFonts
REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
KEY='Software\Microsoft\Windows NT\CurrentVersion\Fonts'
export GLYPHDESK_INTERPRETER=$ROOT/counting-cmd
cat >"$GLYPHDESK_INTERPRETER" <<EOF
#!/usr/bin/env bash
echo >>"$ROOT/runs"
exec "$BIN/glyphdesk-cmd" "\$@"
EOF
chmod +x "$GLYPHDESK_INTERPRETER"

# kept_font FILE N: a font of its own family "GlyphDesk Probe KeptNNN", so
# that each of the 300 kept fonts has a registry value of its own: the
# family name of a test font, rewritten in place at the same length (the
# font library does not check the name table's checksum).
kept_font() {
  perl -0777 -pe 'BEGIN { $n = sprintf("Kept%03d", shift @ARGV); $u = join("\0", split(//, $n)) }
    s/Sans 10/$n/g; s/S\0a\0n\0s\0 \x001\x000/$u/g' "$2" <"$GLYPHDESK_TEST_FONTS/GdProbe-10.ttf" >"$1"
}

# fixture KEPT TAKEN: mode 2; two fonts installed, KEPT fonts in the backup
# folder, the first TAKEN of them under names the fonts folder holds too (an
# unregistered font of its own), one to add from outside the drive; all real
# fonts, so that every action registers or unregisters.
fixture() {
  rm -rf "$GLYPHDESK_DRIVE_C" "${WORK:?}"/*
  mkdir -p "$SETTINGS" "$FONTS" "$BACKUP" "$ROOT/src"
  : >"$SETTINGS/Opinion.gdk"
  font_file "$FONTS/a.ttf" aaaa
  font_file "$FONTS/b.ttf" b
  font_file "$ROOT/src/new.ttf" new
  for i in $(seq "$1"); do kept_font "$BACKUP/kept $i.ttf" "$i"; done
  for i in $(seq "$2"); do font_file "$FONTS/kept $i.ttf" installed; done
  printf '%s\n' REGEDIT4 "" "[HKEY_LOCAL_MACHINE\\$KEY]" \
    '"GlyphDesk Probe Sans 1 (TrueType)"="a.ttf"' \
    '"GlyphDesk Probe Sans 2 (TrueType)"="b.ttf"' >"$REGISTRY"
}
# runs KEPT TAKEN KEYS: the batch runs of the tool on a fresh fixture.
runs() {
  fixture "$1" "$2"
  : >"$ROOT/runs"
  run_keys "$3"
  wc -l <"$ROOT/runs"
}

# action | fonts kept | of them taken | keys up to the confirming key | that
# key | at most | the file that shows it done | the registry line it leaves
# ("!" before: the line it does not leave)
cases=(
  "add|1|0|2$ROOT/src/new.ttf|\\r|4|$FONTS/new.ttf|\"GlyphDesk Probe Sans 3 (TrueType)\"=\"new.ttf\""
  "delete|1|0|322""1|\\r|4|$BACKUP/a.ttf|!\"GlyphDesk Probe Sans 1 (TrueType)\"=\"a.ttf\""
  "restore|1|0|622""1|\\r|4|$FONTS/kept 1.ttf|\"GlyphDesk Probe Kept001 (TrueType)\"=\"kept 1.ttf\""
  "restore-all|1|0|71|1|8|$FONTS/kept 1.ttf|\"GlyphDesk Probe Kept001 (TrueType)\"=\"kept 1.ttf\""
  "restore-all|300|0|71|1|8|$FONTS/kept 300.ttf|\"GlyphDesk Probe Kept300 (TrueType)\"=\"kept 300.ttf\""
  # A taken name keeps its font in the backup folder, unregistered.
  "restore-all|300|1|71|1|8|$BACKUP/kept 1.ttf|!\"GlyphDesk Probe Kept001 (TrueType)\"=\"kept 1.ttf\""
  "restore-all|1|1|71|1|8|$BACKUP/kept 1.ttf|!\"GlyphDesk Probe Kept001 (TrueType)\"=\"kept 1.ttf\""
)
for entry in "${cases[@]}"; do
  IFS='|' read -r action kept taken keys confirm most done value <<<"$entry"
  before=$(runs "$kept" "$taken" "$keys")
  after=$(runs "$kept" "$taken" "$keys$confirm")
  expect_file "$done"
  if [[ $value == !* ]]; then
    grep -qxF "${value#!}" "$REGISTRY" && fail "$action with $kept kept, $taken taken: ${value#!} registered"
  else
    grep -qxF "$value" "$REGISTRY" || fail "$action with $kept kept, $taken taken: $value not registered"
  fi
  echo "-- $action, $kept kept, $taken taken: $((after - before)) batch runs"
  ((after - before <= most)) ||
    fail "$action with $kept kept, $taken taken: $((after - before)) batch runs, at most $most"
done
# A drop of 1 and of 20 fonts, each of its own family, from the working
# folder (short names, so that the drop fits the entry): the same number.
drop_runs() {
  fixture 0 0
  local keys=2 i
  for i in $(seq "$1"); do
    kept_font "$WORK/n$i.ttf" "$i"
    keys+="'n$i.ttf' "
  done
  : >"$ROOT/runs"
  run_keys "$keys"
  local before
  before=$(wc -l <"$ROOT/runs")
  : >"$ROOT/runs"
  run_keys "$keys\\r"
  echo $(($(wc -l <"$ROOT/runs") - before))
}
one=$(drop_runs 1)
twenty=$(drop_runs 20)
echo "-- add of a drop: 1 font $one batch runs, 20 fonts $twenty"
expect_file "$FONTS/n20.ttf"
grep -qxF '"GlyphDesk Probe Kept020 (TrueType)"="n20.ttf"' "$REGISTRY" || fail "n20.ttf not registered"
expect_eq "batch runs of a drop of 20 against one of 1" "$twenty" "$one"
finish
