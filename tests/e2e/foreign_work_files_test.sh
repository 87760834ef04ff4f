#!/usr/bin/env bash
# A work-file name in the current directory that is not a regular file of the
# tool's own (a link, a folder): the tool stops before any command with a
# message and a non-zero exit, and the directory, the drive and what a link
# leads to stay as they were.
source "$(dirname "$0")/lib.sh" "$1"

# The interpreter notes every batch file it is given: none may run.
export GLYPHDESK_INTERPRETER=$ROOT/noting-cmd
cat >"$GLYPHDESK_INTERPRETER" <<EOF
#!/usr/bin/env bash
echo ran >>"$ROOT/ran"
exec "$BIN/glyphdesk-cmd" "\$@"
EOF
chmod +x "$GLYPHDESK_INTERPRETER"

# The state of the current directory and the drive, links shown as links.
state() { (cd "$ROOT" && find work drive_c outside -printf '%p %y %s %l\n' 2>/dev/null | sort | md5sum); }

for case in "link Path.Txt" "link tmp.txt" "folder Tmp.Txt" "folder Fonts.Txt" "link Revovu.New" \
  "link Open.bat"; do
  read -r kind name <<<"$case"
  rm -rf "$WORK" "$GLYPHDESK_DRIVE_C" "$ROOT/outside" "$ROOT/ran"
  mkdir -p "$WORK" "$SETTINGS" "$FONTS" "$ROOT/outside"
  : >"$SETTINGS/Opinion.gdk"
  echo outside >"$ROOT/outside/file.txt"
  if [[ $kind == link ]]; then
    ln -s "$ROOT/outside/file.txt" "$WORK/$name"
  else
    mkdir "$WORK/$name"
    echo inside >"$WORK/$name/font.ttf"
  fi
  before=$(state)
  run_keys '0x'
  [[ $STATUS != 0 ]] || fail "$case: exit code 0"
  # The interpreter takes the name in any letter case: so does the message.
  grep -a -i -q "当前目录中的 $name 不是普通文件（可能是链接或文件夹），本程序不会写入或删除它，程序结束。" \
    "$ROOT/stdout" || fail "$case: no message in [$(head -c 300 "$ROOT/stdout")]"
  expect_eq "$case: batch files run" "$(cat "$ROOT/ran" 2>/dev/null)" ""
  expect_eq "$case: the directory and the drive" "$(state)" "$before"
  expect_eq "$case: what the link leads to" "$(cat "$ROOT/outside/file.txt")" "outside"
done

finish
