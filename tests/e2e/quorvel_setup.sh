# Setup on a real terminal: the Status colours changed in the colour dialog,
# used and written to QUORVEL.INI, are on the first screen of the next start.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-setup.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

run_quorvel() {
    start "$1" 80 25 "sh -c 'env TERM=xterm-256color LC_ALL=C.UTF-8 \"\$0\" $2; rc=\$?; echo; echo EXIT \$rc; read x' '$QUORVEL_BIN'"
}
# row_sgr ROW TEXT: the row, with its attributes, contains TEXT.
row_sgr() { screen -e | sed -n "$(($1 + 1))p" | grep -qF -- "$2"; }

run_quorvel q1 CAT
wait_for "Start new one with that name (y/n)?"
tm send-keys -t q1 y
wait_for "F1 - Info.  ESC to Exit"
tm send-keys -t q1 S
wait_for "Display"
tm send-keys -t q1 C
wait_for "Status - regular  10  5"
# Up from Menus is Status; Left steps its foreground from 10 to 11.
tm send-keys -t q1 Up Left
wait_for "Status - regular  11  5"
row_sgr 10 $'\e[96m\e[45m' || fail "the preview does not show 11 on 5 as light cyan on magenta"
tm send-keys -t q1 End
wait_for "Use these values (y/n)?"
tm send-keys -t q1 y
wait_for "Write these values to disk (y/n)?"
tm send-keys -t q1 y
wait_for "F1 - Info.  ESC to Exit"
[ "$(stat -c %s QUORVEL.INI)" = 103 ] || fail "QUORVEL.INI is not 103 bytes"
[ "$(od -An -tu1 -j24 -N1 QUORVEL.INI | tr -d ' ')" = 11 ] || fail "QUORVEL.INI does not hold Status 11"
# Complete, No update exit; the empty new file is removed.
tm send-keys -t q1 Escape
wait_for "No update exit"
tm send-keys -t q1 N
wait_for "(y/n)?"
tm send-keys -t q1 y
wait_until "quorvel to end" exit_is 0
tm kill-session -t q1

run_quorvel q2 ""
wait_for "Data filename to access:"
# The prompt and the status rows in light cyan on magenta (capture-pane
# carries an attribute over rows, so the whole screen is looked at); the
# default light green foreground of Status is gone.
screen -e | grep -qF $'\e[96m\e[45mData filename' || fail "the prompt is not in the written Status colours"
screen -e | grep -qF $'\e[92m' && fail "the default Status colours are still shown"
tm send-keys -t q2 Escape
wait_for "Exit the program (y/n)?"
tm send-keys -t q2 y
wait_until "quorvel to end" exit_is 0
echo "colours written by Setup applied at the next start"
