#!/usr/bin/env bash
# glyphdesk.exe under Wine lists the fonts folder C:\windows\Fonts in every
# order of the listing menu: Wine's own dir writes the listing (dates as
# yyyy/m/d, right-aligned, an English summary), and each Fonts.Txt holds the
# true count and every font, in the order asked for, with its size and its
# date as yyyy-mm-dd; folders and a tmp.txt in the fonts folder are left out
# and left alone.
#   GLYPHDESK_EXE=build-win32/bin/glyphdesk.exe bash tests/win32/listing_test.sh
# It reads dir listings: .ci/windows.sh runs it with Wine as a Chinese and as
# an English system (GLYPHDESK_WINE_LOCALE=C).
# wine-locales: zh_CN C
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${GLYPHDESK_EXE:-$here/../../build-win32/bin/glyphdesk.exe}")
# shellcheck source=wine_console.sh
. "$here/wine_console.sh"
wine_setup

failures=0
passes=0
wine_fonts_aside

long="$(printf 'L%.0s' $(seq 200))宋体.pfm"
# name|size|date: every size, date and extension differs, so each order has one
# answer. One-digit months and days are where Wine's dates are unpadded; the
# name that begins with a space of its own comes before the folder's "." in
# Wine's order.
fonts_list=(
  "b.ttf|300|2004-08-04"
  "A Font.ttc|12345|2006-11-02"
  "c.fon|7|2010-01-05"
  "字体.otf|2000|2001-03-09"
  "zz.pfb|99|2015-12-31"
  "tmp.txt.fnt|5|2012-06-15"
  "$long|1|2019-10-10"
  " lead.fot|8|2008-02-29"
)
for entry in "${fonts_list[@]}"; do
  IFS='|' read -r name size date <<<"$entry"
  head -c "$size" /dev/zero >"$fonts/$name"
  touch -d "$date 12:00" "$fonts/$name"
done
mkdir "$fonts/sub"
printf 'keep me' >"$fonts/tmp.txt"
touch -d "2000-01-01 12:00" "$fonts/tmp.txt"

# The rows expected in an order: sort the table by a field.
expected() {
  local key=$1 reverse=$2
  local lines=()
  for entry in "${fonts_list[@]}"; do
    IFS='|' read -r name size date <<<"$entry"
    local ext=${name##*.}
    lines+=("$(printf '%s\t%s\t%s\t%s' "$name" "$size" "$date" "$ext")")
  done
  local field
  case $key in
    n) field=1f ;;
    s) field=2n ;;
    e) field=4f ;;
    d) field=3 ;;
  esac
  local order=${field:0:1},${field:0:1}${field:1}
  if [ "$reverse" = 1 ]; then order+=r; fi
  printf '%s\n' "${lines[@]}" | LC_ALL=C sort -t $'\t' -k "$order" | cut -f1-3
}
# The rows of Fonts.Txt: name, size digits and date, tab-separated.
report_rows() {
  iconv -f CP936 -t UTF-8 "$work/Fonts.Txt" | tr -d '\r' | sed -n '5,$p' | sed '/^$/,$d' |
    awk -F '\t' '{ sub(/ +$/, "", $1); split($(NF-1), s, " "); print $1 "\t" s[1] "\t" $NF }'
}

wine_start list "$work" "$exe"
expect list "first start" "这是您第一次使用GlyphDesk，请先设置！"
wine_keys list 1
expect list "the main menu" "[6]:无痕卸载软件"
wine_keys list 1
expect list "the listing menu" "[1]:按名称列出字体表单"

# list WHAT KEYS...: keys of the listing menu that list; waits for the report
# and for the listing menu to be back.
list() {
  local what=$1
  shift
  rm -f "$work/Fonts.Txt"
  wine_keys list "$@"
  for _ in $(seq 1 600); do
    [ -f "$work/Fonts.Txt" ] && break
    sleep 0.1
  done
  if [ ! -f "$work/Fonts.Txt" ]; then
    echo "FAILED: $what: no Fonts.Txt"
    wine_screen list | sed 's/^/  | /'
    failures=$((failures + 1))
    return 1
  fi
  # The report is renamed into place whole; the editor setting and the
  # opening follow, each a batch file that removes itself and its work file,
  # then the menu is drawn again.
  for _ in $(seq 1 300); do
    [ -z "$(cd "$work" && ls | grep -v -x Fonts.Txt)" ] && break
    sleep 0.1
  done
  expect list "$what: back on the listing menu" "[1]:按名称列出字体表单" &&
    expect_cursor list "$what: the listing menu prompt" 29,2
}

# check_report WHAT KEY REVERSE: the rows in the order of KEY (n, s, e, d), or
# in any order for the KEY "any".
check_report() {
  local what=$1 key=$2 reverse=$3 got want
  got=$(report_rows)
  if [ "$key" = any ]; then
    got=$(LC_ALL=C sort <<<"$got")
    want=$(expected n 0 | LC_ALL=C sort)
  else
    want=$(expected "$key" "$reverse")
  fi
  if [ "$got" = "$want" ]; then
    passes=$((passes + 1))
  else
    echo "FAILED: $what: the rows"
    diff <(echo "$want") <(echo "$got") | sed 's/^/  | /' || true
    failures=$((failures + 1))
  fi
  got=$(iconv -f CP936 -t UTF-8 "$work/Fonts.Txt" | tr -d '\r' | sed -n 2p)
  if [ "$got" = "共有：${#fonts_list[@]} 种字体" ]; then
    passes=$((passes + 1))
  else
    echo "FAILED: $what: the count line is \"$got\""
    failures=$((failures + 1))
  fi
}

list "unsorted" 5 && check_report "unsorted" any 0
for key in 1 2 3 4; do
  letter=$(cut -c "$key" <<<"nsed")
  for direction in 1 2; do
    what="order $key$direction"
    list "$what" "$key" "$direction" && check_report "$what" "$letter" $((direction - 1))
  done
done

wine_keys list 0
expect list "back to the main menu" "[6]:无痕卸载软件"
wine_keys list 0
for _ in $(seq 1 50); do
  [ -s "$WINE_TMP/list.rc" ] && break
  if wine_screen list | grep -qF "或按任意键退出"; then
    wine_keys list x
    break
  fi
  sleep 0.1
done
expect_exit list 0

if [ "$(cat "$fonts/tmp.txt")" = "keep me" ] && [ -d "$fonts/sub" ] &&
  [ "$(find "$fonts" -mindepth 1 | wc -l)" = $((${#fonts_list[@]} + 2)) ]; then
  passes=$((passes + 1))
else
  echo "FAILED: the fonts folder changed:"
  ls -la "$fonts" | sed 's/^/  | /'
  failures=$((failures + 1))
fi
leftovers=$(cd "$work" && ls | grep -v -x Fonts.Txt || true)
if [ -z "$leftovers" ]; then
  passes=$((passes + 1))
else
  echo "FAILED: work files left in the current folder: $leftovers"
  failures=$((failures + 1))
fi

echo "listing_test: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
