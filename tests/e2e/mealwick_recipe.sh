# mealwick end to end: classes and a sub-class entered, a recipe entered and
# shown, the meal printout for 6 servings in the printer file, the five
# record files byte for byte, X ending with status 0 and the terminal back.
source "$(dirname "$0")/tmux_lib.sh"

start_mealwick "LANG=C.UTF-8 TERM=xterm-256color MEALWICK_PRINTER=$MW_DIR/printer.out"
wait_for "Strike Any Key"
screen | grep -qF "▄   ▄ ▄▄▄▄▄" || fail "no logo in half blocks"
screen -e | grep -qE $'\e\\[30m\e\\[47m Strike Any Key|\e\\[7m Strike Any Key' \
    || fail "the key hint is not in reverse colours"
keys Space
wait_for "You have  0  recipes on file.  Enter your Selection"
screen | grep -qF "╔═════════════════════════════  Mealwick   ═" || fail "no menu frame"
screen -e | grep -qF $'\e[97mMealwick ' || fail "the name is not in bright white"

keys 6
wait_for "You are Entering CLASS"
line 1; line Desserts; keys Enter
wait_for "<M>ore, <E>xit -"
keys e
wait_for "Enter your Selection"
keys 7
wait_for "You are Entering SUB-CLASS"
line 2; line Baked; keys Enter
wait_for "<M>ore, <E>xit -"
keys e
wait_for "Enter your Selection"

keys 1
wait_for "< Ingredients >"
line "Apple Pie"
wait_for "Number ] 1 ["
keys Enter                       # class left empty: *INVALID*
wait_for "*INVALID*"
line 1
wait_for "Desserts"
line 2; line 4
line 2; line cups; line flour
line "1/2"; line tsp; line salt
keys Enter                       # no third quantity: the lines end
line "Bake it."
keys Enter                       # no second instruction: saved
wait_for "Number ]   ["
keys Enter                       # empty name: back to the menu
wait_for "You have  1  recipes on file."

keys 2
wait_for "Enter the Recipe # (0 to end) - ?"
line 1
wait_for "<E>xit, <N>ext"
screen | grep -qF "Apple Pie" || fail "the recipe name is not shown"
screen | grep -qF "Baked" || fail "the sub-class name is not shown"
screen | grep -qF "Bake it." || fail "the instruction is not shown"
keys e
wait_for "Enter your Selection"

keys 4
wait_for "Enter the Recipe # (0 to end) - ?"
line 1
wait_for "How many servings would you like - ?"
line 6
wait_for "Make sure that the printer is on"
keys Space
wait_for "Enter your Selection"
keys x
status="$(wait_status)"
[ "$status" = "0" ] || fail "exit status $status"
check_terminal_restored

cd "$MW_DIR/work" || fail "no work directory"
fit() { printf '%-*.*s' "$2" "$2" "$1"; }
tildes() { printf '%*s' "$1" '' | tr ' ' '~'; }
expect_file() {
    cmp -s "$1" "$MW_DIR/expected" || {
        echo "--- $1 ---" >&2; od -c "$1" | head -20 >&2
        echo "--- expected ---" >&2; od -c "$MW_DIR/expected" | head -20 >&2
        fail "$1 does not hold the expected bytes"
    }
}
{ fit 1 4; fit Desserts 10; } > "$MW_DIR/expected"; expect_file CLASS.DAT
{ fit 2 4; fit Baked 10; } > "$MW_DIR/expected"; expect_file SCLASS.DAT
printf ' 1  1  1 \0\0\0' > "$MW_DIR/expected"; expect_file RECIPE.CNT
{ fit "Apple Pie" 31; fit " 1" 4; fit " 2" 4; fit " 4" 3; fit "Bake it." 75; fit "" 300; } > "$MW_DIR/expected"
expect_file RECIPE.DAT
{
    fit "2~1/2~$(tildes 18)" 120
    fit "cups~tsp~$(tildes 18)" 120
    fit "flour~salt~$(tildes 8)" 180
    fit "$(tildes 10)" 180
} > "$MW_DIR/expected"
expect_file RECIP1.DAT
{
    printf '\fNumber:  1  Name: %s\r\n' "$(fit "Apple Pie" 31)"
    printf 'Class: %s  Sub-Class: %s\r\n' "$(fit Desserts 10)" "$(fit Baked 10)"
    printf '\nFor  6  Servings\r\n'
    printf '\nQTY      MEAS      INGREDIENTS\r\n'
    printf '\n\r\n'
    printf '  3.00   cups      flour\r\n'
    printf '  1.50   tsp       salt\r\n'     # '1/2' reads as 1
    printf '\n\r\n'
    printf '%s\r\n' "$(fit "Bake it." 75)" "$(fit "" 75)" "$(fit "" 75)" "$(fit "" 75)" "$(fit "" 75)"
} > "$MW_DIR/expected"
expect_file "$MW_DIR/printer.out"
echo "PASS"
