# mealwick end to end: the terminal comes back after Ctrl-C, SIGTERM and
# SIGHUP (after a crash: conformance.sh); a terminal that is too small shows
# a notice until it is larger.
source "$(dirname "$0")/mealwick_lib.sh"

run_until_menu() {
    rm -f "$MW_DIR/status" "$MW_DIR/stty" "$MW_DIR/pid"
    tm kill-session -t "$MW_SESSION" >/dev/null 2>&1 || true
    start_mealwick "LANG=C.UTF-8 TERM=${1:-xterm-256color}"
    wait_for "Strike Any Key"
    keys Space
    wait_for "Enter your Selection"
}

# Ctrl-C while a recipe form is being typed: status 130, nothing saved.
run_until_menu
keys 1
wait_for "< Ingredients >"
text "Half typed"
keys C-c
status="$(wait_exit)"
[ "$status" = "130" ] || fail "Ctrl-C gave status $status"
check_terminal_restored
[ ! -s "$MW_DIR/work/RECIPE.DAT" ] || fail "a half-typed recipe was saved"

# SIGTERM and SIGHUP at the main menu.
for signal in TERM HUP; do
    run_until_menu screen-256color
    pid="$(mealwick_pid)"
    [ -n "$pid" ] || fail "no mealwick process"
    kill "-$signal" "$pid"
    status="$(wait_exit)"
    case "$signal" in
        TERM) [ "$status" = "143" ] || fail "SIGTERM gave status $status" ;;
        HUP) [ "$status" = "129" ] || fail "SIGHUP gave status $status" ;;
    esac
    check_terminal_restored
done

# Too small, then large again: the program goes on where it was.
run_until_menu
tm resize-window -t "$MW_SESSION" -x 60 -y 20
wait_for "Mealwick needs a terminal of 80 x 25"
wait_for "larger."                      # the notice wraps, it is not cut
keys 1                                  # dropped while the notice shows
tm resize-window -t "$MW_SESSION" -x 80 -y 25
wait_for "Enter your Selection"
screen | grep -qF "<1>  Enter a New Recipe" || fail "the menu did not come back"
keys x
status="$(wait_exit)"
[ "$status" = "0" ] || fail "exit status $status after resizing"
echo "PASS"
