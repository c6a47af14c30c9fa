# Helpers of the end-to-end tests of quorvel's terminal host, sourced by the
# quorvel_*.sh scripts. Each script runs its own tmux server (tmux -L with a
# name of its own) with detached sessions of a fixed size, reads the screen
# with capture-pane and ends only that server when it exits.

set -u

# A machine without tmux cannot run these tests: status 77 reports them
# skipped, with a reason of the kind CI accepts ("cannot run here: ...").
if ! command -v tmux >/dev/null 2>&1; then
    echo "cannot run here: tmux is not installed"
    exit 77
fi

E2E_SERVER="quorvel-e2e-$$-${RANDOM}"
E2E_CONFIG="$(mktemp "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")"
E2E_TIMEOUT="${E2E_TIMEOUT:-30}"
E2E_SESSION=""
cat >"$E2E_CONFIG" <<'CONF'
set -g status off
set -g remain-on-exit on
set -s escape-time 0
set -s exit-empty off
CONF

tm() { tmux -L "$E2E_SERVER" -f "$E2E_CONFIG" "$@"; }

e2e_cleanup() {
    tm kill-server >/dev/null 2>&1 || true
    rm -f "$E2E_CONFIG" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SERVER"
}
trap e2e_cleanup EXIT

# The screen of the current session: plain, or with its attributes as
# escape sequences.
screen() { tm capture-pane -p -t "$E2E_SESSION" "$@"; }

# Row n (0-24) of the screen, trailing blanks removed.
row() { screen | sed -n "$(($1 + 1))p"; }

# Row n with its attributes as escape sequences, captured on its own: in a
# capture of the whole screen an attribute the row starts with is left out
# when the row before ends with it, so a row's colours would depend on the
# row above (and on its phase, where that row blinks).
row_attrs() { screen -e -S "$1" -E "$1"; }

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_SESSION" ]; then
        echo "--- screen of $E2E_SESSION ---" >&2
        screen >&2 || true
    fi
    exit 1
}

# start NAME COLUMNS ROWS COMMAND: a detached session running COMMAND.
start() {
    E2E_SESSION="$1"
    tm new-session -d -s "$1" -x "$2" -y "$3" "$4" || fail "cannot start tmux"
}

# pane FORMAT: a tmux format of the current pane, e.g. '#{alternate_on}'.
pane() { tm display-message -p -t "$E2E_SESSION" "$1"; }

# Polls (never a sleep as an assertion) until the check succeeds or the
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

# probe ENVIRONMENT MODE: the command that runs the probe in MODE with the
# environment settings given (e.g. "TERM=linux LC_ALL=C.UTF-8"), then shows
# "EXIT <status>" on a row of its own and stays, so that the pane remains.
# (The shell reports the status: tmux may see a pane close before it has
# collected its status.)
probe() {
    echo "sh -c 'env $1 \"\$0\" $2; rc=\$?; echo; echo EXIT \$rc; read x' '$KEYPROBE_BIN'"
}

# wait_exit STATUS: the probe has ended with STATUS.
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
