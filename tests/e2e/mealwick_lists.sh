# mealwick end to end: the lists on a small set of recipe files. The summary
# list of all recipes printed (the printer file byte for byte), the detail
# list on the screen in class order with RECIPE.SRT in place while it runs and
# gone afterwards, the detail list of one class printed, the class list and
# the choices list on the screen; X ends with status 0.
source "$(dirname "$0")/tmux_lib.sh"

fit() { printf '%-*.*s' "$2" "$2" "$1"; }
tildes() { local i; for ((i = 0; i < $1; i++)); do printf '~'; done; }

# recipe NAME CLASS SUB-CLASS INSTRUCTION: one 417-byte record.
recipe() {
    fit "$1" 31; fit "$2" 4; fit "$3" 4; fit " 4" 3
    fit "$4" 75; fit "" 75; fit "" 75; fit "" 75; fit "" 75
}
# ingredients QTY MEAS INGREDIENT: one 600-byte record with one line.
ingredients() {
    fit "$1~$(tildes 19)" 120; fit "$2~$(tildes 19)" 120
    fit "$3~$(tildes 9)" 180; fit "$(tildes 10)" 180
}

work="$MW_DIR/work"
{ fit 1 4; fit Desserts 10; fit 2 4; fit Main 10; fit 3 4; fit Soups 10; } > "$work/CLASS.DAT"
{ fit 1 4; fit Quick 10; fit 2 4; fit Slow 10; } > "$work/SCLASS.DAT"
{
    recipe "Leek Soup" " 3" " 1" "Simmer the leeks."
    recipe "Trifle" " 1" " 2" "Layer and chill."
    recipe "Onion Soup" " 3" " 1" "Brown the onions."
    recipe "Goulash" " 2" " 1" "Stew for two hours."
} > "$work/RECIPE.DAT"
{
    ingredients 3 lb leeks
    ingredients 1 pt cream
    ingredients 4 "" onions
    ingredients "1 1/2" lb beef
} > "$work/RECIP1.DAT"
{ fit " 4" 3; fit " 3" 3; fit " 2" 3; printf '\0\0\0'; } > "$work/RECIPE.CNT"

printed="$MW_DIR/printer.out"
start_mealwick "LANG=C.UTF-8 TERM=xterm-256color MEALWICK_PRINTER=$printed"
wait_for "Strike Any Key"
keys Space
wait_for "You have  4  recipes on file.  Enter your Selection"

expect_bytes() {
    cmp -s "$1" "$2" || {
        echo "--- $1 ---" >&2; od -c "$1" | head -40 >&2
        echo "--- expected ---" >&2; od -c "$2" | head -40 >&2
        fail "$1 does not hold the expected bytes"
    }
}
sort_file() { ls "$work" | grep -ix 'recipe.srt'; }

# Key 8: the summary list of all recipes on the printer.
keys 8
wait_for "Enter Class (or ALL) - ?"
line ALL
wait_for "To (S)creen or (P)rinter -"
keys p
wait_for "Enter your Selection"
{
    printf '\f Summary List of Recipes%26sMealwick by Dorrimaxen\n\r\n No.     Name\n\r\n' ""
    n=0
    for name in "Leek Soup" Trifle "Onion Soup" Goulash; do
        n=$((n + 1))
        printf ' %d     %s\r\n' "$n" "$(fit "$name" 31)"
    done
} > "$MW_DIR/expected"
expect_bytes "$printed" "$MW_DIR/expected"

# Key 9: the detail list of all recipes on the screen, in class order.
keys 9
wait_for "Enter Class (or ALL) - ?"
line ALL
wait_for "To (S)creen or (P)rinter -"
keys s
first=1
for name in Trifle Goulash "Leek Soup" "Onion Soup"; do
    wait_for "$name"
    wait_for "Hit <CR> to Continue -"
    if [ "$first" = 1 ]; then
        [ -n "$(sort_file)" ] || fail "no RECIPE.SRT while the detail list runs"
        {
            printf ' 1 %11s 2 %11s 2 \r\n' "" ""
            printf ' 2 %11s 1 %11s 4 \r\n' "" ""
            printf ' 3 %11s 1 %11s 1 \r\n' "" ""
            printf ' 3 %11s 1 %11s 3 \r\n' "" ""
        } > "$MW_DIR/expected"
        expect_bytes "$work/$(sort_file)" "$MW_DIR/expected"
        first=0
    fi
    keys Enter
done
wait_for "Enter your Selection"
[ -z "$(sort_file)" ] || fail "RECIPE.SRT is still there after the detail list"

# Key 9 again: the soups of sub-class 1 printed, one to a page.
before="$(wc -c < "$printed")"
keys 9
wait_for "Enter Class (or ALL) - ?"
line 3
wait_for "Enter Sub-Class - ?"
line 1
wait_for "To (S)creen or (P)rinter -"
keys p
wait_for "Enter your Selection"
[ -z "$(sort_file)" ] || fail "RECIPE.SRT is still there after the printed detail list"
page() {
    printf '\f Detail List of Recipes%26sMealwick by Dorrimaxen\n\r\n' ""
    printf 'Number:  %d  Name: %s\r\n' "$1" "$(fit "$2" 31)"
    printf 'Class: %s  Sub-Class: %s\r\n' "$(fit Soups 10)" "$(fit Quick 10)"
    printf 'QTY      MEAS      INGREDIENTS\r\n'
    printf '%s%s%s\r\n' "$(fit "$3" 9)" "$(fit "$4" 10)" "$5"
    printf '%19s\r\n' ""
    printf '%s\r\n' "$(fit "$6" 75)" "$(fit "" 75)" "$(fit "" 75)" "$(fit "" 75)" "$(fit "" 75)"
}
{
    page 1 "Leek Soup" 3 lb leeks "Simmer the leeks."
    page 3 "Onion Soup" 4 "" onions "Brown the onions."
} > "$MW_DIR/expected"
tail -c +"$((before + 1))" "$printed" > "$MW_DIR/detail.out"
expect_bytes "$MW_DIR/detail.out" "$MW_DIR/expected"

# Key 0: the class list on the screen.
keys 0
wait_for "To (S)creen or (P)rinter - "
keys s
wait_for "List of Class/Sub Class"
wait_for "Hit Return to Continue"
screen | grep -qF "***   Classes   ***" || fail "no class heading"
screen | grep -qxF "3             Soups" || fail "class 3 is not listed with its name in column 15"
screen | grep -qF "*** Sub-Classes ***" || fail "no sub-class heading"
screen | grep -qxF "2             Slow" || fail "sub-class 2 is not listed"
keys Enter
wait_for "Enter your Selection"

# Key 3: the choices list of one class and sub-class.
keys 3
wait_for "Enter Class - ?"
line 3
wait_for "Enter Sub-Class - ?"
line 1
wait_for "Choices By Class - Soups      & Sub-class - Quick"
wait_for "<E>xit, <Shift-PrtSc> to Print"
screen | grep -qxF " 1       Leek Soup" || fail "recipe 1 is not in the choices list"
screen | grep -qxF " 3       Onion Soup" || fail "recipe 3 is not in the choices list"
screen | grep -qF "Trifle" && fail "a recipe of another class is in the choices list"
keys e
wait_for "Enter your Selection"

keys x
status="$(wait_status)"
[ "$status" = "0" ] || fail "exit status $status"
check_terminal_restored
echo "mealwick lists: ok"
