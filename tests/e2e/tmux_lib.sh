# The one library of the end-to-end tests, sourced by every script: a tmux
# server of the script's own (tmux -L with a unique name) with detached
# sessions of a fixed size, the screen read with capture-pane, polling
# instead of sleeping, and at the exit the end of that server only (never
# of any other process) and of the script's scratch directory E2E_DIR.
# Below the common part: the key probe's helpers (quorvel's terminal host),
# quorvel's menu and printing, and mealwick's session.

set -u

# A machine without tmux cannot run these tests: status 77 reports them
# skipped, with a reason of the kind CI accepts ("cannot run here: ...").
if ! command -v tmux >/dev/null 2>&1; then
    echo "cannot run here: tmux is not installed"
    exit 77
fi

E2E_SERVER="e2e-$(basename "$0" .sh)-$$-${RANDOM}"
E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")"
E2E_CONFIG="$E2E_DIR/tmux.conf"
E2E_TIMEOUT="${E2E_TIMEOUT:-30}"
E2E_SESSION=""  # the session the helpers below look at
E2E_WHAT=""     # said before every failure (conformance.sh: the program)
cat >"$E2E_CONFIG" <<'CONF'
set -g status off
set -g remain-on-exit on
set -s escape-time 0
set -s exit-empty off
CONF

tm() { tmux -L "$E2E_SERVER" -f "$E2E_CONFIG" "$@"; }

# The server stays up between sessions (a server shutting down while the
# next session starts would refuse it); its socket file stays behind after
# kill-server.
e2e_cleanup() {
    tm kill-server >/dev/null 2>&1 || true
    rm -rf "$E2E_DIR" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SERVER"
}
trap e2e_cleanup EXIT

# start NAME COLUMNS ROWS COMMAND: a detached session running COMMAND.
start() {
    E2E_SESSION="$1"
    tm new-session -d -s "$1" -x "$2" -y "$3" "$4" || fail "cannot start tmux"
}

# The screen of the current session: plain, or with its attributes as
# escape sequences (screen -e).
screen() { tm capture-pane -p -t "$E2E_SESSION" "$@"; }

# Row n (0-24) of the screen, trailing blanks removed.
row() { screen | sed -n "$(($1 + 1))p"; }

# Row n with its attributes as escape sequences, captured on its own: in a
# capture of the whole screen an attribute the row starts with is left out
# when the row before ends with it, so a row's colours would depend on the
# row above (and on its phase, where that row blinks).
row_attrs() { screen -e -S "$1" -E "$1"; }

# pane FORMAT: a tmux format of the current pane, e.g. '#{alternate_on}'.
pane() { tm display-message -p -t "$E2E_SESSION" "$1"; }

# Keys to the current session: names (Enter, Escape, C-c) or text (text),
# a line of text and Enter (line).
keys() { tm send-keys -t "$E2E_SESSION" "$@"; }
text() { tm send-keys -t "$E2E_SESSION" -l -- "$1"; }
line() { text "$1"; keys Enter; }

# A failed check ends the script (or the subshell of a case) with the
# screen shown.
fail() {
    echo "FAIL: ${E2E_WHAT:+$E2E_WHAT: }$*" >&2
    if [ -n "$E2E_SESSION" ]; then
        echo "--- screen of $E2E_SESSION ---" >&2
        screen >&2 || true
    fi
    exit 1
}

# Polls (a sleep is never an assertion) until the check succeeds or the
# time is up.
wait_until() {
    local what="$1"
    shift
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
        sleep 0.05
    done
}
has_text() { screen | grep -qF -- "$1"; }
wait_for() { wait_until "\"$1\"" has_text "$1"; }
row_has() { row "$1" | grep -qF -- "$2"; }
wait_row() { wait_until "row $1 to show \"$2\"" row_has "$1" "$2"; }

# --- the key probe (quorvel's terminal host on its own) -----------------

# probe ENVIRONMENT MODE: the command that runs the probe in MODE with the
# environment settings given (e.g. "TERM=linux LC_ALL=C.UTF-8"), then shows
# "EXIT <status>" on a row of its own and stays, so that the pane remains.
# (The shell reports the status: tmux may see a pane close before it has
# collected its status.)
probe() {
    echo "sh -c 'env $1 \"\$0\" $2; rc=\$?; echo; echo EXIT \$rc; read x' '$KEYPROBE_BIN'"
}

# wait_exit STATUS: the pane shows "EXIT STATUS" (the probe, or a program
# run the same way, has ended with STATUS).
exit_is() { screen | grep -qx "EXIT $1"; }
wait_exit() { wait_until "exit status $1" exit_is "$1"; }

# The probe's process id, from its first row.
probe_pid() { row 0 | sed -n 's/.* pid \([0-9]*\) .*/\1/p'; }

# The probe's key log (rows 3-20) as one line of names.
key_log() { screen | sed -n '4,21p' | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

# expect_log TEXT: waits until the key log reads TEXT.
E2E_LAST_LOG=""
log_is() { E2E_LAST_LOG="$(key_log)"; [ "$E2E_LAST_LOG" = "$1" ]; }
expect_log() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until log_is "$1"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            fail "key log
 expected: $1
      got: $E2E_LAST_LOG"
        fi
        sleep 0.05
    done
}

# --- quorvel -------------------------------------------------------------

# quorvel's main menu is up: its first row names Input ... Complete.
at_main_menu() { row 0 | grep -qF "Input" && row 0 | grep -qF "Complete"; }

# Output, All, by Entry, to the printer: no header, no pause after pages.
quorvel_print_all() {
    keys O; wait_for "Multi"
    keys A; wait_for "Label"
    keys E; wait_for "Select where to Output to."
    keys P; wait_for "Header text"
    keys P; wait_for "Pause after each page (y/n)?"
    keys n
}

# --- mealwick ------------------------------------------------------------

# mealwick runs in MW_DIR/work (a directory of its own for each script) in
# the session MW_SESSION; its exit status and the terminal's modes after it
# are written into MW_DIR.
MW_DIR="$E2E_DIR"
MW_SESSION=mw
mkdir -p "$MW_DIR/work"

# start_mealwick ENVIRONMENT: mealwick ($MEALWICK_BIN) in the work directory.
start_mealwick() {
    : "${MEALWICK_BIN:?MEALWICK_BIN names the mealwick binary}"
    local env="$1"
    start "$MW_SESSION" 80 25 \
        "cd '$MW_DIR/work' && echo \$\$ > '$MW_DIR/pid' && env $env sh -c 'exec \"\$0\"' '$MEALWICK_BIN'; echo \$? > '$MW_DIR/status'; stty -a > '$MW_DIR/stty'"
}

# Polls until mealwick has ended; prints its exit status.
mealwick_ended() { [ -s "$MW_DIR/stty" ]; }
wait_status() {
    wait_until "mealwick to end" mealwick_ended
    cat "$MW_DIR/status"
}

# The process id of mealwick (the session's shell started it with exec).
mealwick_pid() {
    local shell_pid
    shell_pid="$(cat "$MW_DIR/pid")"
    pgrep -P "$shell_pid" | head -n 1
}

keypad_flags() { pane '#{keypad_cursor_flag}#{keypad_flag}'; }

# The terminal as it was before: canonical input and echo again, the normal
# screen, the keypad out of application mode.
check_terminal_restored() {
    [ "$(keypad_flags)" = "00" ] || fail "the keypad was left in application mode"
    grep -qE '(^| )icanon( |$)' "$MW_DIR/stty" || fail "the terminal was left without icanon"
    grep -qE '(^| )echo( |$)' "$MW_DIR/stty" || fail "the terminal was left without echo"
    [ "$(pane '#{alternate_on}')" = "0" ] || fail "still on the alternate screen"
}
