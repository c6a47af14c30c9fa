# Two quorvels on one data file, in two tmux sessions: the second is told
# the file is in use and asked for a name again; once the first has ended,
# the second opens it.
source "$(dirname "$0")/tmux_lib.sh"

[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-lock.XXXXXX")"
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"

printf '%-12s%-14s%-35s%-1s\032' 87-133 "" "Golden Gate Bridge" 6 > CAT.DAT
run() { echo "sh -c 'env TERM=xterm-256color LC_ALL=C.UTF-8 \"\$0\" CAT; echo; echo EXIT \$?; read x' '$QUORVEL_BIN'"; }

start first 80 25 "$(run)"
wait_until "the first quorvel's main menu" at_main_menu

start second 80 25 "$(run)"
wait_for "This data file is in use by another program."
tm send-keys -t second Space
wait_for "Data filename to access:"

E2E_SESSION=first
tm send-keys -t first Escape
wait_for "No update exit"
tm send-keys -t first N
wait_exit 0

E2E_SESSION=second
tm send-keys -t second -l CAT
tm send-keys -t second Enter
wait_until "the second quorvel's main menu" at_main_menu
echo "one quorvel per data file"
