#!/usr/bin/env bash
# Listings that are never short or wrong, through the real stand-in: every
# font of a large folder counted and named, long names whole and the report
# valid GBK, names holding the work file's name listed, nothing in the fonts
# folder touched, a read-only fonts folder listed, and a listing cut before its
# summary ending the program with a message instead of a short report.
source "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$SETTINGS" "$FONTS"
: >"$SETTINGS/Setting.gdk"

report() { iconv -f CP936 -t UTF-8 "$WORK/Fonts.Txt" | tr -d '\r'; }
# The file names of the report's rows, in order.
report_names() { report | sed -n '5,$p' | sed '/^$/,$d' | cut -f1 | sed 's/ *$//'; }
# make_fonts COUNT: font files f00001.ttf ... in the fonts folder.
make_fonts() { (cd "$FONTS" && seq -f 'f%05g.ttf' 1 "$1" | xargs touch); }

echo "-- 1500 fonts: all counted, all named"
make_fonts 1500
run_keys '150'
expect_eq "exit code" "$STATUS" "3"
expect_eq "count line" "$(report | sed -n 2p)" "共有：1500 种字体"
expect_eq "every name, in order" "$(report_names | md5sum)" "$(seq -f 'f%05g.ttf' 1 1500 | md5sum)"

echo "-- a 230-byte name with Chinese where lines were cut; names holding tmp.txt or <DIR>"
rm -f "$FONTS"/*
# GBK: 2 bytes a character. 206 ASCII bytes, then 10 characters, then .ttf:
# the old cut at byte 255 of the line (byte 219 of the name) fell inside the
# seventh character.
long="$(printf 'L%.0s' $(seq 206))宋体黑体楷体仿宋隶书.ttf"
long_gbk_bytes=$(printf '%s' "$long" | iconv -f UTF-8 -t CP936 | wc -c)
expect_eq "bytes of the long name" "$long_gbk_bytes" "230"
for name in "$long" "${long}x" "tmp.txt.ttf" "my tmp.txt font.ttf" "old <DIR> list.fon" "TMP.TXT"; do
  : >"$FONTS/$name"
done
run_keys '150'
expect_eq "count line" "$(report | sed -n 2p)" "共有：5 种字体"
expect_eq "names" "$(report_names | tr '\n' '|')" "${long}|${long}x|my tmp.txt font.ttf|old <DIR> list.fon|tmp.txt.ttf|"
iconv -f CP936 -t UTF-8 "$WORK/Fonts.Txt" >/dev/null 2>&1 || fail "the report is not valid GBK"

echo "-- a file, a link and a folder called tmp.txt in the fonts folder are left as they are"
outside=$ROOT/outside.txt
printf 'outside' >"$outside"
for kind in file link folder; do
  rm -rf "${FONTS:?}"/*
  : >"$FONTS/a.ttf"
  case $kind in
    file) printf 'keep me' >"$FONTS/tmp.txt" ;;
    link) ln -s "$outside" "$FONTS/tmp.txt" ;;
    folder) mkdir "$FONTS/tmp.txt" && : >"$FONTS/tmp.txt/inside.ttf" ;;
  esac
  before=$(cd "$FONTS" && find . -printf '%p %y %s %l\n' | sort | md5sum)
  run_keys '15150'
  expect_eq "$kind: the listing" "$(report_names | tr '\n' '|')" "a.ttf|"
  expect_eq "$kind: the fonts folder" "$(cd "$FONTS" && find . -printf '%p %y %s %l\n' | sort | md5sum)" "$before"
  expect_eq "$kind: the link's target" "$(cat "$outside")" "outside"
  expect_eq "$kind: no work files" "$(cd "$WORK" && ls -A | grep -v -x Fonts.Txt || true)" ""
done
[[ "$(cat "$FONTS/tmp.txt/inside.ttf" 2>/dev/null; echo ok)" == ok ]] || fail "the folder tmp.txt lost its font"

echo "-- a fonts folder the user may only read: the user's own fonts are listed"
rm -rf "${FONTS:?}"/*
: >"$FONTS/a.ttf"
: >"$FONTS/b.ttf"
mkdir -p "$USER_FONTS"
: >"$USER_FONTS/c.ttf"
chmod 555 "$FONTS"
run_as_user=()
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || { skip_part "no setpriv to drop root rights"; finish; }
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  chmod -R o+rwX "$ROOT"
  chmod o+rx "$BIN"
  chmod 555 "$FONTS"
fi
rm -f "$WORK/Fonts.Txt"
set +e
printf '150' | (cd "$WORK" && "${run_as_user[@]}" env HOME="$ROOT" timeout 20 "$GLYPHDESK" >"$ROOT/stdout" 2>"$ROOT/stderr")
status=$?
set -e
expect_eq "exit code" "$status" "3"
expect_eq "the user's fonts" "$(report_names | tr '\n' '|')" "c.ttf|"
chmod 755 "$FONTS"
rm -rf "$USER_FONTS"

echo "-- a listing cut before its summary"
cut_interpreter=$ROOT/cut-cmd
cat >"$cut_interpreter" <<EOF
#!/usr/bin/env bash
# The stand-in, with a listing it wrote into tmp.txt cut before the summary,
# as when the interpreter is ended half-way.
"$BIN/glyphdesk-cmd" "\$@"
status=\$?
if [[ -f tmp.txt ]]; then head -n 7 tmp.txt >tmp.cut && mv tmp.cut tmp.txt; fi
exit \$status
EOF
chmod +x "$cut_interpreter"
rm -rf "${FONTS:?}"/*
for name in a b c d e; do : >"$FONTS/$name.ttf"; done
printf 'the last good report' >"$WORK/Fonts.Txt"
set +e
printf '150' | (cd "$WORK" && GLYPHDESK_INTERPRETER=$cut_interpreter timeout 20 "$GLYPHDESK" >"$ROOT/stdout" 2>"$ROOT/stderr")
status=$?
set -e
expect_eq "exit code" "$status" "38"
# The interpreter's own output comes first; the message, in the terminal's
# UTF-8 as every other line, the line the stop starts with.
message="字体列表不完整：列表在汇总行之前就结束了，没有写出字体报告。"
grep -q -a -x -F "$(printf '%s\r' "$message")" "$ROOT/stdout" ||
  fail "no message \"$message\" on the output"
grep -q -E '^Runtime error 38 at \$[0-9A-F]{8}' "$ROOT/stdout" || fail "no stop line"
expect_eq "the last report stays" "$(cat "$WORK/Fonts.Txt")" "the last good report"
expect_eq "no work files" "$(cd "$WORK" && ls -A | grep -v -x Fonts.Txt || true)" ""

echo "-- 100,000 fonts: the true count"
rm -rf "${FONTS:?}"/*
make_fonts 100000
run_keys '150'
expect_eq "exit code" "$STATUS" "3"
expect_eq "count line" "$(report | sed -n 2p)" "共有：100000 种字体"
expect_eq "rows" "$(report_names | wc -l)" "100000"
finish
