# The terminal is given back on every way out: the normal end (through
# atexit), SIGTERM, SIGHUP and a crash (SIGSEGV, SIGABRT). Afterwards the
# alternate screen is left, the cursor is visible and the terminal modes are
# those the program started with. SIGINT reaches the break hook like Ctrl-C.
source "$(dirname "$0")/tmux_lib.sh"

# The probe runs under a shell that reports afterwards whether the terminal
# modes came back and how the probe ended, then waits, so that the pane's
# state is read from a live pane.
wrapped() {
    echo "sh -c 'echo; before=\$(stty -g); env TERM=$1 LC_ALL=C.UTF-8 \"\$0\" keys; rc=\$?;
        if [ \"\$(stty -g)\" = \"\$before\" ]; then echo MODES RESTORED; else echo MODES CHANGED; fi;
        echo EXIT \$rc; read x' '$KEYPROBE_BIN'"
}

# run NAME TERM HOW EXPECTED-STATUS: starts the probe, ends it by HOW (a key
# or a signal), checks the terminal afterwards.
run() {
    local name="$1" term="$2" how="$3" status="$4"
    start "$name" 80 25 "$(wrapped "$term")"
    wait_for READY
    # The Linux console has no alternate screen: the last screen stays.
    local alternate=1
    [ "$term" = linux ] && alternate=0
    [ "$(pane '#{alternate_on}')" = "$alternate" ] || fail "alternate screen: $(pane '#{alternate_on}')"
    [ "$(pane '#{cursor_flag}')" = 0 ] || fail "the probe's cursor is not hidden"
    local pid
    pid="$(probe_pid)"
    [ -n "$pid" ] || fail "no pid on the probe's screen"
    case "$how" in
        key) tm send-keys -t "$name" Q ;;
        *) kill "-$how" "$pid" ;;
    esac
    wait_exit "$status"
    has_text "MODES RESTORED" || fail "terminal modes not restored after $how"
    [ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after $how"
    [ "$(pane '#{cursor_flag}')" = 1 ] || fail "cursor not visible after $how"
    if [ "$alternate" = 1 ] && has_text READY; then fail "the probe's screen is still shown after $how"; fi
    tm kill-session -t "$name"
}

run normal xterm-256color key 0
run term xterm-256color TERM 143
run hup tmux-256color HUP 129
run segv tmux-256color SEGV 139
run abrt xterm-256color ABRT 134
run console linux SEGV 139

# SIGINT from outside is a break, like Ctrl-C typed; the program goes on.
start int 80 25 "env TERM=xterm-256color LC_ALL=C.UTF-8 '$KEYPROBE_BIN' keys"
wait_for READY
kill -INT "$(probe_pid)"
expect_log "Break"
tm send-keys -t int a
expect_log "Break a"

# A tone starting after silence rings the terminal's bell.
[ "$(tm display-message -p -t int '#{window_bell_flag}')" = 0 ] || fail "bell before the tone"
tm send-keys -t int B
expect_log "Break a B"
bell_rang() { [ "$(tm display-message -p -t int '#{window_bell_flag}')" = 1 ]; }
wait_until "the bell" bell_rang

# Without a terminal there is nothing to take over.
out="$("$KEYPROBE_BIN" keys </dev/null 2>&1)"
rc=$?
[ "$rc" = 2 ] && [ "$out" = "quorvel_keyprobe: needs a terminal" ] || fail "without a terminal: $rc $out"
echo "terminal restored on every exit"
