# Every function, cursor and editing key reaches the program as its PC key,
# with TERM set as given ($1): the keys as tmux sends them, the sequences of
# other terminals sent as raw bytes, Alt+digit as F1-F10, a lone ESC, Ctrl-C.
source "$(dirname "$0")/tmux_lib.sh"

term="${1:-xterm-256color}"
start keys 80 25 "$(probe "TERM=$term LC_ALL=C.UTF-8" keys)"
wait_for READY

log=""
# send EXPECTED KEYS...: sends the keys in one go, then waits for the log.
send() {
    local expected="$1"
    shift
    tm send-keys -t keys "$@"
    log="${log:+$log }$expected"
    expect_log "$log"
}

send "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12" F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12
send "Home End Ins Del PgUp PgDn Up Down Left Right" Home End IC DC PPage NPage Up Down Left Right
send "Bksp Tab Enter Space x0F" BSpace Tab Enter Space BTab
send "a Z 5 ~ #130" -l 'aZ5~é'
send "Break" C-c
send "x73 x74 x77 x75 x54 x62" C-Left C-Right C-Home C-End S-F1 C-F5

# A lone ESC, then Alt+digit (ESC and the digit at once).
send "Esc" Escape
send "F1" M-1
send "F10 F5" M-0 M-5

# Other terminals' sequences: the Linux console's F1 and Home/End variants.
send "F1 F5" -H 1b 5b 5b 41 1b 5b 5b 45
send "Home Home Home Home" -H 1b 5b 31 7e 1b 5b 37 7e 1b 5b 48 1b 4f 48
send "End End End End" -H 1b 5b 34 7e 1b 5b 38 7e 1b 5b 46 1b 4f 46
send "F1 F1 Up Down" -H 1b 4f 50 1b 5b 31 31 7e 1b 4f 41 1b 4f 42
send "Bksp Bksp Enter" -H 7f 08 0d

tm send-keys -t keys Q
wait_exit 0
echo "keys decoded with TERM=$term"
