# quorvel's Output command on a real terminal: a Some report (a lower-case
# Match, not case sensitive) to a text file, an All report to the printer
# destination (QUORVEL_PRINTER naming a file), and labels per frame to a text
# file; each written file holds exactly what the report is.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-output.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

# A record: File # (12), Section (14), Description (35), Desc. # (1); a
# report line: the same fields with a blank between them, CR LF.
record() { printf '%-12s%-14s%-35s%-1s' "$1" "$2" "$3" "$4"; }
line() { printf '%-12s %-14s %-35s %-1s\r\n' "$1" "$2" "$3" "$4"; }
{ record 87-133 "11-24" "Polarizing Filter" 2
  record 87-133 "3,5,8-15" "Golden Gate Bridge" 6
  record 88-1 "" "Boats on the Bay" 6
  printf '\032'; } > CAT.DAT
cp CAT.DAT CAT.ORIG

cat > wrapper.sh <<WRAP
env TERM=xterm-256color LC_ALL=C.UTF-8 QUORVEL_PRINTER="$WORK/printer.out" "$QUORVEL_BIN" "\$@"
echo EXIT \$?
read x
WRAP
S=out
start "$S" 80 25 "sh wrapper.sh CAT"
# The file exists and ends with the end byte 26.
ended() { [ -s "$1" ] && [ "$(tail -c 1 "$1" | od -An -tu1 | tr -d ' ')" = 26 ]; }

wait_until "the main menu" at_main_menu

# Output, Some: Match with the Description "gate", not case sensitive;
# Output by Entry, to the file REP.TXT.
keys O
wait_for "Multi"
keys S
wait_for "Proceed"
keys M
wait_for "Edit then press F4"
keys Enter Enter "gate" F4
wait_for "Case sensitive (y/n)?"
keys n
wait_row 2 "GATE"
keys P
wait_for "Section"
keys E
wait_for "Select where to Output to."
keys F
wait_for "File to write to:"
keys "REP" Enter
wait_for "Write this file  (y/n)?"
keys y
wait_until "REP.TXT to be written" ended REP.TXT
wait_until "the main menu" at_main_menu
{ line 87-133 "3,5,8-15" "Golden Gate Bridge" 6; printf '\032'; } > expected.txt
cmp -s REP.TXT expected.txt || fail "REP.TXT is not the report: $(od -c REP.TXT | head -20)"

# Output, All, by Entry, to the printer: no header, numbered pages, no pause.
quorvel_print_all
form_feed() { [ -s printer.out ] && [ "$(tr -dc '\f' < printer.out | wc -c)" -gt 0 ]; }
wait_until "the printed page" form_feed
wait_until "the main menu" at_main_menu
printed="$(cat printer.out)"
expect_line() { printf '%s' "$printed" | grep -qF -- "$(printf '        %-12s %-14s %-35s %s' "$1" "$2" "$3" "$4")" || fail "the printer has no line for $3"; }
expect_line 87-133 "11-24" "Polarizing Filter" 2
expect_line 87-133 "3,5,8-15" "Golden Gate Bridge" 6
expect_line 88-1 "" "Boats on the Bay" 6
# The page ends with its number in the middle, then the form feed.
[ "$(tail -c 43 printer.out | od -An -c | tr -s ' \n' ' ')" = "$(printf '%39s  1\f' '' | od -An -c | tr -s ' \n' ' ')" ] ||
    fail "the page does not end with its number and a form feed: $(tail -c 60 printer.out | od -c)"

# Output, All, by Label with the File # & Section, Sections as frames, to
# LAB.TXT: one label per frame the Sections name.
keys O
wait_for "Multi"
keys A
wait_for "Label"
keys L
wait_for "Include the File # & Section (y/n)?"
keys y
wait_for "Are the Sections numbers between -5 & 50 (y/n)?"
keys y
wait_for "Select where to Output to."
keys F
wait_for "File to write to:"
keys "LAB" Enter
wait_for "Write this file  (y/n)?"
keys y
wait_until "LAB.TXT to be written" ended LAB.TXT
wait_until "the main menu" at_main_menu
label() {  # header, then descriptions
    printf '\r\n%-12s-%s\r\n' "87-133" "$1"
    shift
    for d in "$@"; do printf '%-35s\r\n' "$d"; done
}
{ label " 3" "Golden Gate Bridge"
  label " 5" "Golden Gate Bridge"
  for n in 8 9; do label " $n" "Golden Gate Bridge"; done
  label "10" "Golden Gate Bridge"
  for n in 11 12 13 14 15; do label "$n" "Polarizing Filter" "Golden Gate Bridge"; done
  for n in 16 17 18 19 20 21 22 23 24; do label "$n" "Polarizing Filter"; done
  printf '\r\n%-12s-%s\r\n%-35s\r\n' "88-1" " 0" "Boats on the Bay"
  printf '\032'; } > expected.lab
cmp -s LAB.TXT expected.lab || fail "LAB.TXT is not the labels: $(diff <(od -c LAB.TXT) <(od -c expected.lab) | head -20)"

# Output, Some with no criteria, by File #, to the screen: each File # on a
# screen of its own (a pause before the next), then "End of report.".
keys O
wait_for "Multi"
keys S
wait_for "Proceed"
keys P
wait_for "Label"
keys F
wait_for "Select where to Output to."
keys S
wait_for "Press ENTER or the Space Bar to continue."
row 0 | grep -qF "87-133" || fail "the first screen does not begin with 87-133"
has_text "Golden Gate Bridge" || fail "the first screen lacks 87-133's second line"
has_text "88-1" && fail "88-1 is on the first screen"
keys Enter
wait_row 0 "88-1"
wait_for "End of report."
keys Enter
wait_until "the main menu" at_main_menu

# The data file was never written.
keys Escape
wait_for "No update exit"
keys N
wait_for "EXIT 0"
cmp -s CAT.DAT CAT.ORIG || fail "CAT.DAT changed"

echo "PASS"
