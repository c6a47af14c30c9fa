# quorvel's base screen on a real terminal: row 22 a line of 80 box-drawing
# characters, the arrows of the menu bar's hint line, the Status colours
# (light green on magenta) at 16 and at 8 colours.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-screen.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

line="$(printf '─%.0s' $(seq 80))"
for term in xterm-256color linux; do
    rm -f DEMO.*
    start "q-$term" 80 25 "sh -c 'env TERM=$term LC_ALL=C.UTF-8 \"\$0\" DEMO; rc=\$?; echo; echo EXIT \$rc; read x' '$QUORVEL_BIN'"
    wait_for "Start new one with that name (y/n)?"
    tm send-keys -t "q-$term" y
    wait_for "F1 - Info.  ESC to Exit"
    [ "$(row 22)" = "$line" ] || fail "row 22 with TERM=$term: $(row 22)"
    [ "$(row 23)" = "          ← → then ↓ or ENTER, or 1st letter,  F1 - Info.  ESC to Exit" ] ||
        fail "hint line with TERM=$term: $(row 23)"
    if [ "$term" = linux ]; then status=$'\e[1m\e[32m\e[45m'; else status=$'\e[92m\e[45m'; fi
    screen -e | sed -n 23p | grep -qF "$status" || fail "row 22 is not in the Status colours with TERM=$term"
    tm send-keys -t "q-$term" C-c
    wait_for "(y/n)?"
    tm send-keys -t "q-$term" y
    wait_until "quorvel to end" exit_is 0
    tm kill-session -t "q-$term"
done
echo "base screen shown"
