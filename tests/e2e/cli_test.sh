#!/usr/bin/env bash
# The tool run from the command line: each command on the real binaries and
# a temporary drive C:, with no terminal (input from /dev/null, output into
# files), its lines, its JSON and its exit codes; bad input refused with its
# code and a line, and nothing changed for it; a second run of the same
# command changes nothing.
source "$(dirname "$0")/lib.sh"

REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
SRC=$ROOT/src
mkdir -p "$FONTS" "$SRC"

# cli ARGS...: runs the tool in $WORK with ARGS; sets STATUS, OUT and ERR.
cli() {
  set +e
  (cd "$WORK" && timeout 20 "$GLYPHDESK" "$@" </dev/null >"$ROOT/out" 2>"$ROOT/err")
  STATUS=$?
  set -e
  OUT=$(cat "$ROOT/out")
  ERR=$(cat "$ROOT/err")
}

# json_field FIELD: that field of each JSON line of $OUT, one a line: "null"
# for null, "<none>" when the object has no such field, "<not json>" for a
# line that is no JSON object (which no expected value matches).
json_field() {
  python3 -c '
import json, sys
for line in sys.stdin.read().splitlines():
    try:
        value = json.loads(line).get(sys.argv[1], "<none>")
    except (ValueError, AttributeError):
        value = "<not json>"
    print("null" if value is None else value)
' "$1" <<<"$OUT"
}

# tree: what the fonts and backup folders hold, with each file's checksum.
tree() {
  (cd "$GLYPHDESK_DRIVE_C" && find Windows/Fonts Users -type f -exec md5sum {} + 2>/dev/null | sort)
}

# The work folder holds nothing after a run.
expect_clean_work() {
  local left
  left=$(ls -A "$WORK")
  [[ -z $left ]] || fail "$1: left in the working folder: $left"
}

set_mode() {  # set_mode recoverable|permanent
  mkdir -p "$SETTINGS"
  rm -f "$SETTINGS/Setting.gdk" "$SETTINGS/Opinion.gdk"
  if [[ $1 == recoverable ]]; then : >"$SETTINGS/Opinion.gdk"; else : >"$SETTINGS/Setting.gdk"; fi
}

# --- help and version, and what makes no command -------------------------
cli --help
expect_eq "--help: exit" "$STATUS" 0
[[ $OUT == *"退出代码"* && $OUT == *"3  "* && $OUT == *"list [--sort name|size|ext|date|none]"* ]] ||
  fail "--help: no usage with exit codes: $OUT"
cli add --help
expect_eq "add --help: exit" "$STATUS" 0
cli --version
expect_eq "--version: exit" "$STATUS" 0
[[ $OUT =~ ^GlyphDesk\ [0-9.]+$ ]] || fail "--version: [$OUT]"

# Each line: the expected exit code, then the arguments (split at blanks).
while read -r code args; do
  # shellcheck disable=SC2086
  cli $args
  expect_eq "[$args]: exit" "$STATUS" "$code"
  [[ -z $OUT ]] || fail "[$args]: wrote to standard output: $OUT"
  [[ $ERR == glyphdesk:* ]] || fail "[$args]: no line on standard error: [$ERR]"
done <<'EOF'
2 frob
2 --frob
2 /?
2 add
2 add --json
2 delete
2 restore
2 restore --all x.ttf
2 delete --all
2 add --bogus a.ttf
2 list extra
2 list --sort
2 list --sort colour
2 list --sort none --desc
2 --version extra
EOF
expect_clean_work "usage errors"
[[ ! -e $SETTINGS ]] || fail "a usage error made the settings folder"

# --- add ---------------------------------------------------------------------
font_file "$SRC/a.ttf"
font_file "$SRC/b.ttf"
cli add --json "$SRC/a.ttf" "$SRC/b.ttf"
expect_eq "add: exit" "$STATUS" 0
expect_eq "add: results" "$(json_field result | paste -sd,)" "added,added"
expect_eq "add: names" "$(json_field name | paste -sd,)" "a.ttf,b.ttf"
cmp -s "$SRC/a.ttf" "$FONTS/a.ttf" || fail "add: a.ttf not copied whole"
grep -q '"GlyphDesk Probe Sans 1 (TrueType)"="a.ttf"' "$REGISTRY" || fail "add: a.ttf not registered"
expect_clean_work "add"
before=$(tree)
cli add --json "$SRC/a.ttf" "$SRC/b.ttf"
expect_eq "add again: exit" "$STATUS" 0
expect_eq "add again: results" "$(json_field result | paste -sd,)" "unchanged,unchanged"
expect_eq "add again: folders" "$(tree)" "$before"
# The same without --json: a line per item on standard output.
cli add "$SRC/a.ttf"
expect_eq "add again, lines: exit" "$STATUS" 0
[[ $OUT == *"a.ttf"* && $(wc -l <<<"$OUT") == 1 ]] || fail "add again, lines: [$OUT]"

# Bad input: each refused with exit code 1 and its reason, nothing changed.
mkdir -p "$SRC/folder.ttf" "$SRC/other"
# Of a.ttf's size, one byte apart: told apart by its bytes.
cp "$SRC/a.ttf" "$SRC/other/a.ttf"
printf 'Z' | dd of="$SRC/other/a.ttf" bs=1 seek=100 conv=notrunc status=none
printf 'not a font\n' >"$SRC/text.ttf"
long=$SRC/$(printf 'd%.0s' {1..200})/$(printf 'f%.0s' {1..80}).ttf
mkdir -p "$(dirname "$long")"
font_file "$long"
font_file "$SRC/☃.ttf"
font_file "$SRC/ok.ttf"
before=$(tree)
# Each line: the path (relative to $SRC), then words its reason holds.
while IFS='|' read -r path reason; do
  cli add --json "$SRC/$path"
  expect_eq "add $path: exit" "$STATUS" 1
  expect_eq "add $path: result" "$(json_field result)" refused
  [[ $(json_field reason) == *"$reason"* ]] || fail "add $path: reason [$(json_field reason)], expected $reason"
  expect_eq "add $path: folders" "$(tree)" "$before"
  cli add "$SRC/$path"
  [[ -z $OUT && $ERR == *"$reason"* ]] || fail "add $path, lines: out [$OUT] err [$ERR]"
done <<'EOF'
missing.ttf|找不到
folder.ttf|文件夹
text.ttf|字体
other/a.ttf|同名文件
☃.ttf|GBK
a*.ttf|通配符
EOF
cli add --json "$long"
expect_eq "add a long path: exit" "$STATUS" 1
[[ $(json_field reason) == *"过长"* ]] || fail "add a long path: reason [$(json_field reason)]"
cmp -s "$SRC/a.ttf" "$FONTS/a.ttf" || fail "add: a different a.ttf replaced the installed one"
# One refused among others: exit 1, the others carried out.
cli add --json "$SRC/missing.ttf" "$SRC/ok.ttf"
expect_eq "add one bad of two: exit" "$STATUS" 1
expect_eq "add one bad of two: results" "$(json_field result | paste -sd,)" "refused,added"
expect_file "$FONTS/ok.ttf"
expect_clean_work "bad input"

# --- delete and restore ------------------------------------------------------
# No deletion mode stored: delete refuses, saying how to set one.
cli delete --json ok.ttf
expect_eq "delete without a mode: exit" "$STATUS" 1
[[ $(json_field reason) == *"5"* ]] || fail "delete without a mode: reason [$(json_field reason)]"
expect_file "$FONTS/ok.ttf"
set_mode recoverable
cli delete --json ok.ttf b.ttf
expect_eq "delete: exit" "$STATUS" 0
expect_eq "delete: results" "$(json_field result | paste -sd,)" "deleted,deleted"
expect_no_file "$FONTS/ok.ttf"
expect_file "$SETTINGS/DFonts/ok.ttf"
grep -q '="b.ttf"' "$REGISTRY" && fail "delete: b.ttf still registered"
before=$(tree)
cli delete --json ok.ttf
expect_eq "delete again: results" "$STATUS,$(json_field result)" "0,unchanged"
expect_eq "delete again: folders" "$(tree)" "$before"
while IFS='|' read -r name reason; do
  cli delete --json "$name"
  expect_eq "delete $name: exit" "$STATUS" 1
  [[ $(json_field reason) == *"$reason"* ]] || fail "delete $name: reason [$(json_field reason)]"
  expect_eq "delete $name: folders" "$(tree)" "$before"
done <<'EOF'
never.ttf|找不到
sub/a.ttf|文件名
☃.ttf|GBK
EOF

cli restore --json b.ttf
expect_eq "restore: results" "$STATUS,$(json_field result)" "0,restored"
grep -q '="b.ttf"' "$REGISTRY" || fail "restore: b.ttf not registered again"
cli restore --json b.ttf
expect_eq "restore again: results" "$STATUS,$(json_field result)" "0,unchanged"
# A kept copy whose name the fonts folder holds with other bytes stays kept.
font_file "$SETTINGS/DFonts/a.ttf" kept
cli restore --json a.ttf
expect_eq "restore over another file: results" "$STATUS,$(json_field result)" "1,refused"
cmp -s "$SRC/a.ttf" "$FONTS/a.ttf" || fail "restore: replaced the installed a.ttf"
rm "$SETTINGS/DFonts/a.ttf"

cli delete a.ttf b.ttf
expect_eq "delete two: exit" "$STATUS" 0
# c.ttf is the face of a.ttf: its registry value goes to a.ttf, which comes
# first, and c.ttf stays kept.
cp "$SRC/a.ttf" "$SETTINGS/DFonts/c.ttf" && printf 'c' >>"$SETTINGS/DFonts/c.ttf"
cli restore --all --json
expect_eq "restore --all: exit" "$STATUS" 1
expect_eq "restore --all: results" "$(json_field name | paste -sd,)/$(json_field result | paste -sd,)" \
  "a.ttf,b.ttf,c.ttf,ok.ttf/restored,restored,refused,restored"
[[ $(json_field reason | sed -n 3p) == *"注册"* ]] || fail "restore --all: reason [$(json_field reason)]"
expect_eq "restore --all: kept" "$(ls -A "$SETTINGS/DFonts")" c.ttf
cli restore --all --json
expect_eq "restore --all, the refused one again" "$STATUS/$(json_field result)" "1/refused"
rm "$SETTINGS/DFonts/c.ttf"
cli restore --all --json
expect_eq "restore --all again" "$STATUS/$OUT" "0/"
expect_clean_work "delete and restore"

# --- list ----------------------------------------------------------------------
printf 'x' >"$FONTS/ARIAL.TTF"  # a name the catalogue knows, no font
touch -d '2001-02-03 04:05' "$FONTS/ARIAL.TTF"
cli list --json --sort size
expect_eq "list: exit" "$STATUS" 0
expect_eq "list: names" "$(json_field name | paste -sd,)" "ARIAL.TTF,a.ttf,b.ttf,ok.ttf"
expect_eq "list: sizes" "$(json_field size | head -1)" 1
expect_eq "list: modified" "$(json_field modified | head -1)" 2001-02-03
expect_eq "list: common names" "$(json_field common_name | paste -sd,)" "Arial,null,null,null"
expect_eq "list: registered" "$(json_field registered | paste -sd,)" \
  "null,GlyphDesk Probe Sans 1 (TrueType),GlyphDesk Probe Sans 2 (TrueType),$(grep -o '^"[^"]*"="ok.ttf"' "$REGISTRY" | cut -d'"' -f2)"
cli list --sort name --desc
expect_eq "list descending: first" "$(head -1 <<<"$OUT" | cut -f1)" ok.ttf
expect_eq "list descending: lines" "$(wc -l <<<"$OUT")" 4
expect_clean_work "list"

# --- could not run --------------------------------------------------------------
mkdir "$WORK/Path.Txt"  # a work file's name taken by a folder
cli add --json "$SRC/ok.ttf"
expect_eq "a foreign work file: exit" "$STATUS" 3
[[ -z $OUT && $ERR == *"Path.Txt"* ]] || fail "a foreign work file: out [$OUT] err [$ERR]"
rmdir "$WORK/Path.Txt"
# Without the right to change the registry (here: its file is a folder).
mkdir "$REGISTRY.aside" && mv "$REGISTRY" "$REGISTRY.aside/" && mkdir "$REGISTRY"
font_file "$SRC/new.ttf"
cli add --json "$SRC/new.ttf" "$SRC/ok.ttf"
expect_eq "no rights: exit" "$STATUS" 3
expect_eq "no rights: results" "$(json_field result | paste -sd,)" "refused,unchanged"
[[ $(json_field reason | head -1) == *"管理员"* ]] || fail "no rights: reason [$(json_field reason)]"
expect_no_file "$FONTS/new.ttf"
rmdir "$REGISTRY" && mv "$REGISTRY.aside/registry.reg" "$REGISTRY" && rmdir "$REGISTRY.aside"
GLYPHDESK_INTERPRETER=$ROOT/no-such-interpreter cli list --json
expect_eq "no interpreter: exit" "$STATUS" 3
[[ -z $OUT && $ERR == *"no-such-interpreter"* ]] || fail "no interpreter: out [$OUT] err [$ERR]"

finish
