# quorvel while its printer takes nothing or takes its time: a FIFO whose
# reader holds it open and reads no more, and a |command that takes 2 KB a
# second. The keys still work while quorvel waits for the printer (the Space
# Bar, ESC and its question, Ctrl-C and its question), and only about a page
# is queued ahead of the printer, so that a cancel stops the paper soon.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-printer-wait.XXXXXX")"
READER=""
end_reader() { [ -n "$READER" ] && kill "$READER" 2>/dev/null; READER=""; }
trap 'end_reader; e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

# A catalogue of 950 entries: a report of about 70 KB, more than any pipe
# holds by default.
for n in $(seq 1 950); do printf '%-12s%-14s%-35s%s' "87-$n" "$n" "Frame $n of the long roll" 1; done > CAT.DAT
printf '\032' >> CAT.DAT
report_bytes=$((950 * 75))

size() { if [ -e "$1" ]; then wc -c < "$1"; else echo 0; fi; }
run_quorvel() {  # NAME PRINTER
    cat > "wrapper-$1.sh" <<WRAP
env TERM=xterm-256color LC_ALL=C.UTF-8 QUORVEL_PRINTER='$2' "$QUORVEL_BIN" CAT
echo EXIT \$?
read x
WRAP
    start "$1" 80 25 "sh wrapper-$1.sh"
    wait_until "the main menu" at_main_menu
}

# --- A FIFO whose reader takes 2000 bytes and then reads nothing until told.
mkfifo lp.fifo go.fifo
( exec 3<lp.fifo
  head -c 2000 <&3 > got.bin
  : > held
  read -r _ < go.fifo
  cat <&3 > rest.bin ) &
READER=$!
run_quorvel fifo "$WORK/lp.fifo"
quorvel_print_all
wait_until "the reader to hold the FIFO" test -e held
wait_for "Press the Space Bar to pause printing."
# The Space Bar is heard while quorvel waits for the FIFO: the pause.
keys Space
wait_for "Press ENTER to continue.    ESC to Exit"
keys Escape
wait_for "Cancel this report (y/n)?"
keys y
wait_until "the main menu after the cancel" at_main_menu
# The reader takes what was queued: about a page, not the report.
echo go > go.fifo
wait "$READER"
READER=""
queued=$(size rest.bin)
[ "$queued" -le 8192 ] || fail "$queued bytes were queued ahead of the stuck printer"

# Ctrl-C while quorvel waits for the FIFO brings its question at once; y
# ends the program without waiting for the printer.
( exec 3<lp.fifo
  head -c 2000 <&3 > got.bin
  : > held2
  exec sleep 600 ) &
READER=$!
quorvel_print_all
wait_until "the reader to hold the FIFO" test -e held2
wait_for "Press the Space Bar to pause printing."
keys C-c
wait_for "Ctrl-Break pressed!  Exit the program (y/n)?"
keys n
no_text() { ! has_text "$1"; }
wait_until "the question to go" no_text "Ctrl-Break pressed!"
keys C-c
wait_for "Ctrl-Break pressed!  Exit the program (y/n)?"
keys y
wait_exit 0
end_reader
tm kill-session -t fifo

# --- A command that takes 2 KB a second.
cat > slow.sh <<'SLOW'
while [ "$(dd bs=200 count=1 2>/dev/null | tee -a slow.out | wc -c)" -gt 0 ]; do sleep 0.1; done
SLOW
run_quorvel slow "|sh $WORK/slow.sh"
quorvel_print_all
printed_at_least() { [ "$(size slow.out)" -ge "$1" ]; }
wait_until "the printer to print" printed_at_least 1000
keys Space
wait_for "Press ENTER to continue.    ESC to Exit"
paused_at=$(size slow.out)
keys Escape
wait_for "Cancel this report (y/n)?"
keys y
# The main menu comes back once the command has taken what was queued.
wait_until "the main menu after the cancel" at_main_menu
printed=$(size slow.out)
[ "$printed" -lt "$report_bytes" ] || fail "the whole report was printed after the cancel"
[ $((printed - paused_at)) -le 8192 ] ||
    fail "$((printed - paused_at)) bytes were printed after the pause was shown"
keys Escape N
wait_exit 0
echo "the keys work while the printer waits, and little is queued ahead of it"
