# mealwick end to end: the terminal comes back after Ctrl-C, SIGTERM and
# SIGHUP (after a crash: conformance.sh); a save that runs into a file-size
# limit is refused in words; a terminal that is too small shows a notice
# until it is larger.
source "$(dirname "$0")/tmux_lib.sh"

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
status="$(wait_status)"
[ "$status" = "130" ] || fail "Ctrl-C gave status $status"
check_terminal_restored
[ ! -s "$MW_DIR/work/RECIPE.DAT" ] || fail "a half-typed recipe was saved"

# SIGTERM and SIGHUP at the main menu.
for signal in TERM HUP; do
    run_until_menu screen-256color
    pid="$(mealwick_pid)"
    [ -n "$pid" ] || fail "no mealwick process"
    kill "-$signal" "$pid"
    status="$(wait_status)"
    case "$signal" in
        TERM) [ "$status" = "143" ] || fail "SIGTERM gave status $status" ;;
        HUP) [ "$status" = "129" ] || fail "SIGHUP gave status $status" ;;
    esac
    check_terminal_restored
done

# A save that runs into a file-size limit (ulimit -f, 1024 bytes): the write
# fails in words and is undone instead of SIGXFSZ ending mealwick with the
# terminal left as it had it. The second recipe's ingredient record would
# end at byte 1200 of RECIP1.DAT.
tm kill-session -t "$MW_SESSION" >/dev/null 2>&1 || true
rm -rf "$MW_DIR/status" "$MW_DIR/stty" "$MW_DIR/work" && mkdir "$MW_DIR/work"
tm new-session -d -s "$MW_SESSION" -x 80 -y 25 \
    "cd '$MW_DIR/work' && echo \$\$ > '$MW_DIR/pid' && ulimit -f 1 && env LANG=C.UTF-8 TERM=xterm-256color sh -c 'exec \"\$0\"' '$MEALWICK_BIN'; echo \$? > '$MW_DIR/status'; stty -a > '$MW_DIR/stty'" \
    || fail "cannot start tmux"
wait_for "Strike Any Key"
keys Space
wait_for "Enter your Selection"
keys 6; wait_for "You are Entering CLASS"; line 1; line Soups; keys Enter; wait_for "<M>ore"; keys e
keys 7; wait_for "You are Entering SUB-CLASS"; line 1; line Quick; keys Enter; wait_for "<M>ore"; keys e
wait_for "Enter your Selection"
keys 1
for name in First Second; do
    wait_for "< Ingredients >"
    line "$name"; line 1; line 1; line 4; line 2; line cups; line flour; keys Enter; keys Enter
done
wait_for "The file RECIP1.DAT cannot be written: File too large"
wait_for "The recipe was not saved."
keys Space
wait_for "Enter your Selection"
screen | grep -qF "You have  1  recipes on file." || fail "the count is not that of the one recipe saved"
[ "$(wc -c <"$MW_DIR/work/RECIPE.DAT")" = 417 ] || fail "RECIPE.DAT was not put back to one recipe"
[ "$(wc -c <"$MW_DIR/work/RECIP1.DAT")" = 600 ] || fail "RECIP1.DAT was not put back to one recipe"
keys x
status="$(wait_status)"
[ "$status" = "0" ] || fail "exit status $status after the refused save"
check_terminal_restored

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
status="$(wait_status)"
[ "$status" = "0" ] || fail "exit status $status after resizing"
echo "PASS"
