# What the suites that run the tool in a real terminal share. Sourced after
# lib.sh: the tool runs in tmux in a 100 x 30 terminal, in $WORK, with its
# screens logged to $LOG and its exit code written to $ROOT/exit.
command -v tmux >/dev/null || skip "tmux is not installed"

session=glyphdesk-e2e-$$
export TMUX_TMPDIR=$ROOT

start_in_tmux() {
  : >"$LOG"
  tmux new-session -d -s "$session" -x 100 -y 30 -c "$WORK" \
    "env LANG=C.UTF-8 TERM=xterm-256color GLYPHDESK_SCREEN_LOG=$LOG $GLYPHDESK; echo \$? >$ROOT/exit; sleep 30"
  trap 'tmux kill-server 2>/dev/null; rm -rf "$ROOT"' EXIT
}

# The terminal's rows, trailing blanks cut.
pane() { tmux capture-pane -p -t "$session" | sed 's/ *$//'; }

# wait_for TEXT: until the terminal shows TEXT, a fixed string (at most 10 s).
wait_for() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "never shown: $1"
}

# wait_for_screens N: until the tool has come to its Nth key read (at most
# 10 s).
wait_for_screens() {
  for _ in $(seq 200); do
    (($(screens) >= $1)) && return 0
    sleep 0.05
  done
  fail "the tool never came to key read $1 (it is at $(screens))"
}

# expect_exit_code_0: the tool has ended with exit code 0 (waits at most 5 s).
expect_exit_code_0() {
  for _ in $(seq 50); do
    [[ -s $ROOT/exit ]] && break
    sleep 0.1
  done
  expect_eq "exit code" "$(cat "$ROOT/exit" 2>/dev/null)" "0"
}

# From the main menu: key 0, any key on the exit screen, and exit code 0.
leave_through_exit_screen() {
  wait_for '[0]:退出软件'
  tmux send-keys -t "$session" 0
  wait_for '或按任意键退出'
  tmux send-keys -t "$session" x
  expect_exit_code_0
}
