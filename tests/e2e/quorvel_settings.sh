# quorvel takes its colours from QUORVEL.INI in the directory it starts in:
# with Status set to bright white on red, rows 22-24 show in those colours
# from the first screen on.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-settings.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

# A 16-bit little-endian word.
word() { printf "\\$(printf '%03o' "$1")\\000"; }

# The settings file: four colour numbers each for Menus, Text, Info and
# Status (regular fg, bg, reverse fg, bg), the display setting (3 colour),
# the sound setting (1 silent), a 66-byte data path (empty), the end byte.
{
    for n in 0 7 15 1   7 0 0 7   0 3 14 3   15 4 14 0   3 1; do word "$n"; done
    head -c 66 /dev/zero
    printf '\032'
} > QUORVEL.INI
[ "$(stat -c %s QUORVEL.INI)" = 103 ] || fail "the settings file is not 103 bytes"

start q 80 25 "sh -c 'env TERM=xterm-256color LC_ALL=C.UTF-8 \"\$0\" CAT; rc=\$?; echo; echo EXIT \$rc; read x' '$QUORVEL_BIN'"
wait_for "Start new one with that name (y/n)?"
# Before the first question the base screen stands in the file's Status
# colours; the question itself blinks between the regular and the reverse
# Status colours (bright white on red, yellow on black).
row_attrs 22 | grep -qF $'\e[97m\e[41m' || fail "row 22 is not bright white on red"
row_attrs 24 | grep -qE $'\e\\[(97m\e\\[41|93m\e\\[40)m' || fail "row 24 is not in the Status colours"
tm send-keys -t q y
wait_for "F1 - Info.  ESC to Exit"
row_attrs 22 | grep -qF $'\e[97m\e[41m' || fail "row 22 is not bright white on red"
tm send-keys -t q C-c
wait_for "(y/n)?"
tm send-keys -t q y
wait_until "quorvel to end" exit_is 0
echo "settings applied at start"
