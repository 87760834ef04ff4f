# The interpreter the kill-point suites make the tool run: the real one, with
# a counter of its runs in $STATE/runs. At run KILL_RUN it carries out only
# the first line and the first KILL_AFTER commands of the batch (the parts
# of a line between && and || count one each) and then is killed. With
# COUNT_COMMANDS set, it writes the number of commands of each batch into
# $STATE/commands.RUN. With NEWCOMER set, the first batch that holds a ren
# finds NEWCOMER already there, made just before it runs.
# Sourced by a suite after lib.sh, with STATE set.

# write_killing_interpreter FILE WHOM: writes that interpreter into FILE.
# WHOM is "itself" (the interpreter alone is killed) or "with-tool" (the tool
# that runs it too, at once, after $STATE/killed is made).
write_killing_interpreter() {
  local file=$1 kill_line
  case $2 in
    itself) kill_line='kill -KILL $$' ;;
    with-tool) kill_line=": >\"$STATE/killed\"; kill -KILL \$PPID \$\$" ;;
    *) echo "write_killing_interpreter: unknown $2" >&2; return 1 ;;
  esac
  cat >"$file" <<EOF
#!/usr/bin/env bash
run=\$((\$(cat "$STATE/runs" 2>/dev/null || echo 0) + 1))
echo "\$run" >"$STATE/runs"
if [[ -n \${COUNT_COMMANDS:-} ]]; then
  LC_ALL=C awk -v RS='\r\n' 'NR > 1 { n += split(\$0, parts, / (&&|\|\|) /) } END { print n }' \
    "\$1" >"$STATE/commands.\$run"
fi
if [[ -n \${NEWCOMER:-} && ! -e $STATE/newcomer-made ]] && LC_ALL=C grep -aq '^ren \| ren ' "\$1"; then
  printf 'a newcomer' >"\$NEWCOMER"
  : >"$STATE/newcomer-made"
fi
if [[ \$run == "\${KILL_RUN:-}" ]]; then
  # Keeps the first line and KILL_AFTER commands; the operators inside the
  # fixture's names and paths never appear, so a plain split does.
  LC_ALL=C awk -v RS='\r\n' -v ORS='\r\n' -v keep="\$KILL_AFTER" '
    NR == 1 { print; next }
    keep > 0 {
      line = \$0; out = ""
      while (keep > 0) {
        if (match(line, / (&&|\|\|) /)) {
          out = out substr(line, 1, RSTART - 1); keep--
          if (keep > 0) out = out substr(line, RSTART, RLENGTH)
          line = substr(line, RSTART + RLENGTH)
        } else { out = out line; keep--; line = ""; break }
      }
      print out
    }' "\$1" >"$STATE/cut.bat"
  cp "$STATE/cut.bat" "\$1"
  "$BIN/glyphdesk-cmd" "\$1"
  $kill_line
fi
exec "$BIN/glyphdesk-cmd" "\$@"
EOF
  chmod +x "$file"
}
