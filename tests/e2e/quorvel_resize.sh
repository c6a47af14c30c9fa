# A terminal larger than 80 x 25 shows the screen at its top left; a smaller
# one shows a notice and takes no keys, and the program goes on where it was
# once the terminal is large enough again.
source "$(dirname "$0")/tmux_lib.sh"

start big 100 30 "$(probe "TERM=xterm-256color LC_ALL=C.UTF-8" keys)"
wait_for READY
[ "$(row 0 | cut -c1-8)" = KEYPROBE ] || fail "row 0: $(row 0)"
tm send-keys -t big a
expect_log "a"
[ -z "$(screen | sed -n '26,30p' | tr -d ' \n')" ] || fail "rows below 25 are not blank"
[ -z "$(screen | cut -c81- | tr -d ' \n')" ] || fail "columns beyond 80 are not blank"

tm resize-window -t big -x 60 -y 20
wait_for "The screen needs 80 x 25; the terminal has 60 x 20."
# Keys are read and dropped while the notice shows, Ctrl-C too: nothing
# typed blind acts on a screen that cannot be seen.
tm send-keys -t big b C-c
# The keys were there before this change of size, so they are read before
# the notice shows it.
tm resize-window -t big -x 61 -y 20
wait_for "the terminal has 61 x 20."

tm resize-window -t big -x 80 -y 25
wait_for READY
tm send-keys -t big c
expect_log "a c"
has_text "The screen needs" && fail "the notice stayed"
echo "resizing handled"
