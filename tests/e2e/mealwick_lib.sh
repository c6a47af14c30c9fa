# Helpers of the end-to-end tests of mealwick, sourced by the mealwick_*.sh
# scripts: a tmux server of the script's own (tmux -L with a unique name), a
# detached 80 x 25 session running mealwick in a fresh temporary directory,
# the screen read with capture-pane. The server stays up between sessions (a
# server shutting down while the next session starts would refuse it); only
# that server is ended at the exit.

set -u

# A machine without tmux cannot run these tests: status 77 reports them
# skipped, with a reason of the kind CI accepts ("cannot run here: ...").
if ! command -v tmux >/dev/null 2>&1; then
  echo "cannot run here: tmux is not installed"
  exit 77
fi

: "${MEALWICK_BIN:?MEALWICK_BIN names the mealwick binary}"

MW_SERVER="mealwick-e2e-$$-${RANDOM}"
MW_DIR="$(mktemp -d "${TMPDIR:-/tmp}/mealwick-e2e.XXXXXX")"
MW_CONFIG="$MW_DIR/tmux.conf"
MW_SESSION="mw"
MW_TIMEOUT="${MW_TIMEOUT:-20}"
mkdir -p "$MW_DIR/work"
cat >"$MW_CONFIG" <<'CONF'
set -g status off
set -g remain-on-exit on
set -s escape-time 0
set -s exit-empty off
CONF

tm() { tmux -L "$MW_SERVER" -f "$MW_CONFIG" "$@"; }

mw_cleanup() {
    tm kill-server >/dev/null 2>&1 || true
    # The server's socket file stays behind after kill-server.
    rm -rf "$MW_DIR" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$MW_SERVER"
}
trap mw_cleanup EXIT

screen() { tm capture-pane -p -t "$MW_SESSION" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

# Starts mealwick in the work directory; when it ends, its exit status and
# the terminal modes are written beside it.
start_mealwick() {
    local env="$1"
    tm new-session -d -s "$MW_SESSION" -x 80 -y 25 \
        "cd '$MW_DIR/work' && echo \$\$ > '$MW_DIR/pid' && env $env sh -c 'exec \"\$0\"' '$MEALWICK_BIN'; echo \$? > '$MW_DIR/status'; stty -a > '$MW_DIR/stty'" \
        || fail "cannot start tmux"
}

# Polls the screen until it shows the text (a fixed string).
wait_for() {
    local deadline=$((SECONDS + MW_TIMEOUT))
    while ! screen | grep -qF -- "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the screen never showed: $1"
        sleep 0.05
    done
}

# Polls until mealwick has ended; prints its exit status.
wait_exit() {
    local deadline=$((SECONDS + MW_TIMEOUT))
    while [ ! -s "$MW_DIR/stty" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "mealwick did not end"
        sleep 0.05
    done
    cat "$MW_DIR/status"
}

# The process id of mealwick (the session's shell started it with exec).
mealwick_pid() {
    local shell_pid
    shell_pid="$(cat "$MW_DIR/pid")"
    pgrep -P "$shell_pid" | head -n 1
}

keys() { tm send-keys -t "$MW_SESSION" "$@"; }
text() { tm send-keys -t "$MW_SESSION" -l -- "$1"; }
line() { text "$1"; keys Enter; }

keypad_flags() { tm display-message -p -t "$MW_SESSION" '#{keypad_cursor_flag}#{keypad_flag}'; }

# The terminal as it was before: canonical input and echo again, the normal
# screen, the keypad out of application mode.
check_terminal_restored() {
    [ "$(keypad_flags)" = "00" ] || fail "the keypad was left in application mode"
    grep -qE '(^| )icanon( |$)' "$MW_DIR/stty" || fail "the terminal was left without icanon"
    grep -qE '(^| )echo( |$)' "$MW_DIR/stty" || fail "the terminal was left without echo"
    [ "$(tm display-message -p -t "$MW_SESSION" '#{alternate_on}')" = "0" ] || fail "still on the alternate screen"
}
