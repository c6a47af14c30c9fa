# PC colours on the terminal: 16 colours where the terminal has them, 8 with
# bold for the bright foregrounds, none (the monochrome adapter) on a
# terminal without colours or with NO_COLOR set. The probe shows row 2 + b:
# "b: " and the letters A-P in foregrounds 0-15 on background b.
source "$(dirname "$0")/tmux_lib.sh"

esc=$(printf '\033')
# has_sgr ROW TEXT: the row, with its attributes, contains TEXT (ESC as \e).
has_sgr() { screen -e | sed -n "$(($1 + 1))p" | grep -qF -- "$(printf '%b' "$2")"; }
expect_sgr() { has_sgr "$1" "$2" || fail "row $1 lacks $(printf '%q' "$(printf '%b' "$2")")"; }

start c16 80 25 "$(probe "TERM=xterm-256color LC_ALL=C.UTF-8" colours)"
wait_for READY
wait_for "colour yes"
expect_sgr 2 '\e[34mB'          # PC 1 blue is curses 4
expect_sgr 2 '\e[31mE'          # PC 4 red is curses 1
expect_sgr 2 '\e[33mG'          # PC 6 brown
expect_sgr 2 '\e[94mJ'          # PC 9 light blue, a bright colour of its own
expect_sgr 3 '\e[30m\e[44mA'    # black on blue
expect_sgr 3 '\e[97mP'          # bright white on blue
expect_sgr 7 '\e[45m'           # background 5 magenta
tm send-keys -t c16 Enter
wait_exit 0

start c8 80 25 "$(probe "TERM=linux LC_ALL=C.UTF-8" colours)"
wait_for READY
wait_for "colour yes"
expect_sgr 3 '\e[30m\e[44mA'
expect_sgr 3 '\e[1m\e[30mI'     # PC 8 dark grey is bold black
expect_sgr 3 '\e[37mP'
has_sgr 3 '\e[9' && fail "bright colours sent to an 8-colour terminal"
tm send-keys -t c8 Enter
wait_exit 0

for case in "NO_COLOR=1 TERM=xterm-256color" "TERM=vt100"; do
    start mono 80 25 "$(probe "$case LC_ALL=C.UTF-8" colours)"
    wait_for READY
    wait_for "colour no"
    expect_sgr 9 '\e[7mABCDEFG '    # 0-6 on 7 reversed, 7 on 7 hidden
    screen -e | grep -q "$esc\[[34][0-7]m" && fail "colours sent with $case"
    tm send-keys -t mono Enter
    wait_exit 0
    tm kill-session -t mono
done
echo "colours shown"
