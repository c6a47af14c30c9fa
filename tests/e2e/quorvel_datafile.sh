# quorvel on a real terminal with real files: started on a data file named
# on the command line, sorted, saved with Exit & update; then the files on
# disk. A second run adds an entry and is told to stop (SIGTERM): the
# unsaved table is rescued as name.SAV and the data file is left alone.
# Then Ctrl-C answered y, a blank command line, and the program started
# without a terminal.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-datafile.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

# A record: File # (12), Section (14), Description (35), Desc. # (1).
record() { printf '%-12s%-14s%-35s%-1s' "$1" "$2" "$3" "$4"; }
{ record 87-200 "" "Harbour at dusk" 3; record 87-133 "3,5,8-15" "Golden Gate Bridge" 6; printf '\032'; } > ROLLS.DAT
cp ROLLS.DAT before.dat

# run NAME ARGS: quorvel in this directory (its process id in the file
# pid), under a shell that then shows the exit status and stays.
cat > wrapper.sh <<WRAP
sh -c 'echo \$\$ > pid; exec env TERM=xterm-256color LC_ALL=C.UTF-8 "$QUORVEL_BIN" "\$@"' quorvel "\$@"
echo EXIT \$?
read x
WRAP
run() { start "$1" 80 25 "sh wrapper.sh $2"; }

run sort ROLLS
wait_for "ROLLS.DAT"
wait_for "Complete"
[ "$(row 23 | grep -c ' 2$')" = 1 ] || fail "the count is not 2"
tm send-keys -t sort A
wait_for "ASCII  sort"
tm send-keys -t sort A
wait_for "Sort Completed."
tm send-keys -t sort Escape
wait_for "Exit  & update"
tm send-keys -t sort E
wait_for "EXIT 0"

[ -f ROLLS.NEW ] && fail "ROLLS.NEW left behind"
cmp -s ROLLS.BAK before.dat || fail "ROLLS.BAK is not the data file as it was"
{ record 87-133 "3,5,8-15" "Golden Gate Bridge" 6; record 87-200 "" "Harbour at dusk" 3; printf '\032'; } > sorted.dat
cmp -s ROLLS.DAT sorted.dat || fail "ROLLS.DAT is not the sorted table"
tm kill-session -t sort

# Unsaved work and SIGTERM.
cp ROLLS.DAT saved.dat
run term ROLLS
wait_for "Complete"
tm send-keys -t term I
wait_for "Add entries"
tm send-keys -t term A
wait_for "Description Numbers"
tm send-keys -t term "90-001" Enter Enter "Lighthouse" Enter 8 Enter
wait_until "the count to reach 3" sh -c "tmux -L '$E2E_SERVER' capture-pane -p -t term | sed -n 24p | grep -q ' 3\$'"
kill -TERM "$(cat pid)"
wait_for "EXIT 143"
[ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after SIGTERM"
cmp -s ROLLS.DAT saved.dat || fail "the data file was touched"
[ -f ROLLS.SAV ] || fail "no ROLLS.SAV"
[ "$(wc -c < ROLLS.SAV)" = $((3 * 62 + 1)) ] || fail "ROLLS.SAV is $(wc -c < ROLLS.SAV) bytes"
grep -q "Lighthouse" ROLLS.SAV || fail "the new entry is not in ROLLS.SAV"

# Exit & update whose save cannot be written (ROLLS.NEW leads to /dev/full),
# given up with ESC at the retry: the changes go to ROLLS.SAV, the reason is
# on the terminal once the screen is given back, and the status is 1.
rm -f ROLLS.SAV
ln -s /dev/full ROLLS.NEW
run full ROLLS
wait_for "Complete"
tm send-keys -t full A
wait_for "ASCII  sort"
tm send-keys -t full A
wait_for "Sort Completed."
tm send-keys -t full Escape
wait_for "Exit  & update"
tm send-keys -t full E
wait_for "Unable to write file, try another disk."
tm send-keys -t full x
wait_for "Check disk drive door or change disks."
tm send-keys -t full Escape
wait_for "EXIT 1"
has_text "ROLLS.DAT could not be saved; the changes are in ROLLS.SAV" || fail "no word of the rescue copy"
cmp -s ROLLS.DAT saved.dat || fail "the data file was touched by the failed save"
cmp -s ROLLS.SAV saved.dat || fail "ROLLS.SAV is not the table"
rm -f ROLLS.NEW
tm kill-session -t full

# Ctrl-C answered y ends at once, status 0, nothing written.
rm -f ROLLS.SAV
run brk ROLLS
wait_for "Complete"
tm send-keys -t brk C-c
wait_for "Ctrl-Break pressed!  Exit the program (y/n)?"
tm send-keys -t brk y
wait_for "EXIT 0"
has_text "^C" || fail "no ^C after the break"
cmp -s ROLLS.DAT saved.dat || fail "the data file was touched by the break"
[ -f ROLLS.SAV ] && fail "a rescue copy after the break"
tm kill-session -t brk

# A blank command line feeds nothing: the prompt waits, empty.
run blank "'   '"
wait_for "Data filename to access:"
[ "$(row 19)" = "    Data filename to access:" ] || fail "the prompt is not empty: '$(row 19)'"
has_text "No matching files" && fail "a blank command line was taken as ENTER"
has_text "File not found" && fail "a blank command line was taken as a name"
tm send-keys -t blank Escape
wait_for "Exit the program (y/n)?"
tm send-keys -t blank y
wait_for "EXIT 0"
tm kill-session -t blank

# Outside a terminal: a clear message and status 1; --help and --version
# need none.
"$QUORVEL_BIN" ROLLS </dev/null >out.txt 2>err.txt
[ $? = 1 ] || fail "without a terminal the status is not 1"
grep -q "terminal" err.txt || fail "no message without a terminal: $(cat err.txt)"
"$QUORVEL_BIN" --version </dev/null | grep -q "^quorvel [0-9]" || fail "--version"
"$QUORVEL_BIN" --help </dev/null | grep -q "^Usage: quorvel" || fail "--help"

echo "PASS"
