# A terminal type that cannot be used (unknown, or one that cannot place the
# cursor) is refused at once with a message naming it, instead of a blank
# screen or a message blaming a missing terminal. Both programs alike:
# quorvel, and mealwick when MEALWICK_BIN is set.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-termtype.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

programs="quorvel=$QUORVEL_BIN"
[ -n "${MEALWICK_BIN:-}" ] && programs="$programs mealwick=$MEALWICK_BIN"
for program in $programs; do
    name="${program%%=*}"
    bin="${program#*=}"
    args=""
    [ "$name" = quorvel ] && args=DEMO
    for term in dumb no-such-terminal; do
        start "$name-$term" 80 25 "sh -c 'env TERM=$term \"\$0\" $args; rc=\$?; echo; echo EXIT \$rc; read x' '$bin'"
        wait_exit 1
        why="a full-screen terminal is needed"
        [ "$term" = dumb ] || why="the terminal type is not known"
        has_text "$name: cannot use TERM=$term: $why" ||
            fail "no message from $name for TERM=$term"
        [ -z "$(ls)" ] || fail "$name wrote files with TERM=$term: $(ls)"
        tm kill-session -t "$name-$term"
    done
done
echo "unusable terminal types refused"
