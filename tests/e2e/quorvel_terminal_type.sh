# A terminal type that cannot be used (unknown, or one that cannot place the
# cursor) is refused at once with a message naming it, instead of a blank
# screen or a message blaming a missing terminal.
source "$(dirname "$0")/quorvel_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-termtype.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

for term in dumb no-such-terminal; do
    start "q-$term" 80 25 "sh -c 'env TERM=$term \"\$0\" DEMO; rc=\$?; echo; echo EXIT \$rc; read x' '$QUORVEL_BIN'"
    wait_exit 1
    has_text "quorvel: cannot use TERM=$term: a full-screen terminal is needed" ||
        fail "no message for TERM=$term"
    [ ! -e DEMO.DAT ] || fail "a data file was started with TERM=$term"
    tm kill-session -t "q-$term"
done
echo "unusable terminal types refused"
