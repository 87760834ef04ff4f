#!/usr/bin/env bash
# The tool driven by a real engine: the playbook fonts.yml run by Ansible on
# this machine (a local connection) against a temporary drive C:. The first
# run installs two fonts and removes a third; the second run finds it all as
# asked and reports nothing changed.
# Usage: playbook_test.sh BIN_FOLDER
source "$(dirname "$0")/../e2e/lib.sh"
command -v ansible-playbook >/dev/null || skip "ansible-playbook is not installed (Debian: ansible-core)"

HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$ROOT/src
mkdir -p "$FONTS" "$SRC" "$SETTINGS"
: >"$SETTINGS/Opinion.gdk"  # the deletion mode, recoverable
font_file "$SRC/a.ttf"
font_file "$SRC/b.ttf"
font_file "$FONTS/old.ttf"

# Ansible keeps its work files under the test's folder, and says nothing of
# the machine it found.
export ANSIBLE_LOCAL_TEMP=$ROOT/ansible-local ANSIBLE_REMOTE_TEMP=$ROOT/ansible-remote
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ANSIBLE_PYTHON_INTERPRETER=auto_silent

play() {  # play: one run of the playbook; sets STATUS and RECAP (localhost's line)
  set +e
  (cd "$WORK" && ansible-playbook -i localhost, -c local "$HERE/fonts.yml" \
    -e "{\"glyphdesk\": \"$GLYPHDESK\", \"font_files\": [\"$SRC/a.ttf\", \"$SRC/b.ttf\"],
         \"unwanted_fonts\": [\"old.ttf\"]}") >"$ROOT/play.log" 2>&1
  STATUS=$?
  set -e
  RECAP=$(sed -n 's/^localhost *: *//p' "$ROOT/play.log" | tr -s ' ')
}

play
expect_eq "first run: exit" "$STATUS" 0
[[ $RECAP == *"changed=2 "* && $RECAP == *"failed=0 "* ]] || fail "first run: [$RECAP]"
cmp -s "$SRC/a.ttf" "$FONTS/a.ttf" || fail "first run: a.ttf not installed"
expect_file "$FONTS/b.ttf"
expect_no_file "$FONTS/old.ttf"
expect_file "$SETTINGS/DFonts/old.ttf"

play
expect_eq "second run: exit" "$STATUS" 0
[[ $RECAP == *"changed=0 "* && $RECAP == *"failed=0 "* ]] || fail "second run: [$RECAP]"

if ((FAILURES)); then cat "$ROOT/play.log"; fi
finish
