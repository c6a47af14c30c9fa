# quorvel on a real terminal: a new data file named on the command line, one
# entry read from a text file, three entries added through the form, then
# Review: Top, Down, one entry modified on its row (F4), one deleted (F7);
# Exit & update sorts and saves, and the data file holds exactly the result.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-review.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

# A record: File # (12), Section (14), Description (35), Desc. # (1); a
# text transfer line: the same fields with a blank between them, CR LF.
record() { printf '%-12s%-14s%-35s%-1s' "$1" "$2" "$3" "$4"; }
line() { printf '%-12s %-14s %-35s %-1s\r\n' "$1" "$2" "$3" "$4"; }
{ printf '\r\n'; line 86-9 "" "Old negatives" 0; printf '\032'; } > OLD.TXT

cat > wrapper.sh <<WRAP
env TERM=xterm-256color LC_ALL=C.UTF-8 "$QUORVEL_BIN" "\$@"
echo EXIT \$?
read x
WRAP
S=rev
start "$S" 80 25 "sh wrapper.sh CAT"

wait_for "File not found.  Start new one with that name (y/n)?"
keys y
wait_for "Complete"

# Input, Read a file.
keys I
wait_for "Read a file"
keys R
wait_for "File to import:"
keys "old" Enter
wait_for "Read this file (y/n)?"
keys y
wait_for "Complete"

# Input, Add entries: three forms, then ESC on an empty form.
keys I
wait_for "Add entries"
keys A
wait_for "Description Numbers"
keys "87-3" Enter Enter "Bridge" Enter 6 Enter
wait_row 3 "87-3"
keys "87-1" Enter "1-5" Enter "Harbour" Enter 2 Enter
wait_row 3 "87-1"
keys "87-2" Enter Enter "Lighthouse" Enter 8 Enter
wait_row 3 "87-2"
row 23 | grep -q '  4$' || fail "the count is not 4"
keys Escape
wait_for "Complete"

# Review: Top puts the first entry on the marks; Down the next one.
keys R
wait_for "Middle"
keys T
wait_for "ENTER to Modify,  F7-delete F8-undelete."
wait_row 11 "86-9"
keys Down
wait_row 11 "87-3"
keys Down
wait_row 11 "87-1"
row 23 | grep -q '  3$' || fail "the current line is not 3"

# Modify 87-1 on its own row: the Description gets more text, F4 accepts.
keys Enter
wait_for "Edit then press F4 (or ENTER on the last field)."
keys Tab Tab " at dusk" F4
wait_row 11 "Harbour at dusk"
wait_for "ENTER to Modify,  F7-delete F8-undelete."

# Delete 87-2, the entry after it.
keys Down
wait_row 11 "87-2"
keys F7
wait_for "Delete this record (y/n)?"
keys y
wait_until "row 11 to be empty" sh -c "! tmux -L '$E2E_SERVER' capture-pane -p -t '$S' | sed -n 12p | grep -q '87-2'"
keys Escape
wait_for "Bottom"
keys E
wait_for "Complete"

# Exit & update: the table is not in order, so the Sort menu comes first.
keys Escape
wait_for "Exit  & update"
keys E
wait_for "Standard sort"
keys S
wait_for "EXIT 0"

{ record 86-9 "" "Old negatives" 0
  record 87-1 "1-5" "Harbour at dusk" 2
  record 87-3 "" "Bridge" 6
  printf '\032'; } > expected.dat
cmp -s CAT.DAT expected.dat || fail "CAT.DAT does not hold the result: $(od -c CAT.DAT | head -20)"
[ "$(od -An -c CAT.BAK | tr -d ' \n')" = "032" ] || fail "CAT.BAK is not the new file's end byte"
[ -f CAT.NEW ] && fail "CAT.NEW left behind"

echo "PASS"
