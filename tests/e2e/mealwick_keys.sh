# mealwick end to end: function keys whose sequences the terminal type does
# not describe (xterm's F1 and F5 under TERM=linux, the Linux console's F1
# and PuTTY's F1 under xterm-256color) type nothing into a field.
source "$(dirname "$0")/tmux_lib.sh"

for term in linux xterm-256color; do
    rm -f "$MW_DIR/status" "$MW_DIR/stty" "$MW_DIR/pid"
    tm kill-session -t "$MW_SESSION" >/dev/null 2>&1 || true
    start_mealwick "LANG=C.UTF-8 TERM=$term"
    wait_for "Strike Any Key"
    keys Space
    wait_for "Enter your Selection"
    keys 6
    wait_for "You are Entering CLASS"
    keys F1 F5
    text $'\e[[A'
    text $'\e[11~'
    text 7
    wait_for "]7  ["
    screen | sed -n 4p | grep -qxF "]7  [       ]          [" || fail "$term: a key typed text"
    keys Escape
    wait_for "Enter your Selection"
    keys X
    status="$(wait_status)"
    [ "$status" = "0" ] || fail "$term: X gave status $status"
done
echo "mealwick keys: ok"
