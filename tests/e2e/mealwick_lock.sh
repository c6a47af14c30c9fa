# Two mealwicks on one directory's recipes, in two tmux sessions: the second
# says the files are in use and ends with status 1 before its title screen;
# the first goes on; once it has ended, a new one starts.
source "$(dirname "$0")/tmux_lib.sh"

second() {
    tm kill-session -t second >/dev/null 2>&1 || true
    tm new-session -d -s second -x 80 -y 25 \
        "cd '$MW_DIR/work' && env LANG=C.UTF-8 TERM=xterm-256color '$MEALWICK_BIN'; echo EXIT \$?; read x" ||
        fail "cannot start the second session"
}
second_screen() { tm capture-pane -p -t second; }
wait_second() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while ! second_screen | grep -qF -- "$1"; do
        [ "$SECONDS" -lt "$deadline" ] || { second_screen >&2; fail "the second session never showed: $1"; }
        sleep 0.05
    done
}

start_mealwick "LANG=C.UTF-8 TERM=xterm-256color"
wait_for "Strike Any Key"
second
wait_second "EXIT 1"
second_screen | grep -qF "mealwick: the recipe files of this directory are in use by another program." ||
    { second_screen >&2; fail "no message from the second mealwick"; }
second_screen | grep -qF "Strike Any Key" && fail "the second mealwick showed its title screen"

keys Space
wait_for "Enter your Selection"
keys X
[ "$(wait_status)" = "0" ] || fail "the first mealwick did not end with status 0"

second
wait_second "Strike Any Key"
tm send-keys -t second Space
wait_second "Enter your Selection"
tm send-keys -t second X
wait_second "EXIT 0"
# A device as RECIPE.CNT is no recipe file and is not locked: a second
# mealwick does not say the files are in use; each refuses the device in
# words and ends with status 1.
tm kill-session -t "$MW_SESSION" >/dev/null 2>&1 || true
rm -f "$MW_DIR/status" "$MW_DIR/stty" "$MW_DIR/work/RECIPE.CNT"
ln -s /dev/null "$MW_DIR/work/RECIPE.CNT"
start_mealwick "LANG=C.UTF-8 TERM=xterm-256color"
wait_for "Strike Any Key"
second
wait_second "Strike Any Key"
second_screen | grep -qF "in use by another program" && fail "the second mealwick took the device for a lock"
for session in second "$MW_SESSION"; do
    tm send-keys -t "$session" Space
done
wait_second "RECIPE.CNT cannot be opened: it is not a regular"
wait_for "RECIPE.CNT cannot be opened: it is not a regular"
tm send-keys -t second Space
wait_second "EXIT 1"
keys Space
[ "$(wait_status)" = "1" ] || fail "mealwick on a device as RECIPE.CNT did not end with status 1"
[ -L "$MW_DIR/work/RECIPE.CNT" ] || fail "the device's link was replaced"

echo "one mealwick per directory"
