#!/usr/bin/env bash
# The fonts folder pointed at a folder that fontconfig knows: once the add
# screen that says a font is added takes keys again, fontconfig's cache of
# the folder holds it, and
# once the delete screen says it is deleted, the cache no longer does; the
# stand-in's registry gains the font's value and loses it again.
source "$(dirname "$0")/lib.sh" "$1"

if ! command -v fc-cache >/dev/null || ! command -v fc-cat >/dev/null; then
  echo "FAIL: fc-cache and fc-cat are needed (Debian: fontconfig)"
  exit 1
fi
DESKTOP=$ROOT/desktop-fonts
CACHE=$ROOT/font-cache
mkdir -p "$DESKTOP" "$CACHE" "$SETTINGS"
: >"$SETTINGS/Setting.gdk"  # mode 1
cat >"$ROOT/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$DESKTOP</dir><cachedir>$CACHE</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE=$ROOT/fonts.conf GLYPHDESK_FONTS=$DESKTOP
REGISTRY=$GLYPHDESK_DRIVE_C/Windows/registry.reg
VALUE='"GlyphDesk Probe Sans 1 (TrueType)"="probe.ttf"'

# What the cache of the folder says, read from the cache alone.
cached() { fc-cat "$DESKTOP" 2>/dev/null || true; }

echo "-- added: in the cache and registered"
font_file "$ROOT/probe.ttf"
run_keys "2${ROOT//%/%%}/probe.ttf\\r\\x10""0x"
expect_eq "row 1" "$(row -3 1)" "成功将 probe.ttf 字体加入系统字体库！"
expect_file "$DESKTOP/probe.ttf"
grep -q 'GlyphDesk Probe Sans 1' <<<"$(cached)" || fail "the cache does not hold the added font"
grep -qxF "$VALUE" "$REGISTRY" || fail "no value $VALUE in the registry"

echo "-- a text file named .ttf: refused, nothing arrives"
printf 'not a font\r\n' >"$ROOT/readme.ttf"
run_keys "2${ROOT//%/%%}/readme.ttf\\r\\x10""0x"
expect_eq "row 1" "$(row -3 1)" "未能将 readme.ttf 字体加入系统字体库：文件不是系统能够加载的字体。"
expect_no_file "$DESKTOP/readme.ttf"

echo "-- deleted: out of the cache and unregistered"
run_keys "311""1\\r\\x10""0x"
grep -qxF "字体 probe.ttf 删除成功！" "$LOG" || fail "never said: 字体 probe.ttf 删除成功！"
expect_no_file "$DESKTOP/probe.ttf"
if grep -q 'GlyphDesk Probe Sans 1' <<<"$(cached)"; then fail "the cache still holds the deleted font"; fi
if grep -qF 'GlyphDesk Probe Sans 1' "$REGISTRY"; then fail "the value is still in the registry"; fi
finish
