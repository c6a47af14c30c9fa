# The command line of both programs as a shell sees it, without a terminal:
# the exit status and which stream gets what, for help, version, an unknown
# option and the export of a good, a missing and a damaged file, and of one
# larger than a file-size limit.
# Usage: command_line.sh QUORVEL_BIN MEALWICK_BIN
set -u
quorvel="$1"
mealwick="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/command-line.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work" || fail "no scratch directory"

# expect STATUS STDOUT_PATTERN STDERR_PATTERN COMMAND...: an empty pattern
# means the stream stays empty.
expect() {
    local status="$1" out="$2" err="$3"
    shift 3
    "$@" >out 2>err </dev/null
    local rc=$?
    [ "$rc" = "$status" ] || fail "$* ended with $rc, not $status"
    for stream in out err; do
        local pattern=$out
        [ "$stream" = err ] && pattern=$err
        if [ -z "$pattern" ]; then
            [ ! -s "$stream" ] || fail "$* wrote to std$stream: $(cat "$stream")"
        else
            grep -q -- "$pattern" "$stream" || fail "$* std$stream lacks $pattern: $(cat "$stream")"
        fi
    done
}

for program in "$quorvel" "$mealwick"; do
    name="$(basename "$program")"
    expect 0 "^Usage: $name" "" "$program" -h
    expect 0 "^Usage: $name" "" "$program" --help
    expect 0 "^$name [0-9]" "" "$program" -V
    expect 2 "" "unknown option '--bogus'" "$program" --bogus
    expect 2 "" "^Usage: $name" "$program" -x
done
# One rule for both: --help and --version take no other words.
expect 2 "" "^Usage: quorvel" "$quorvel" --version extra
expect 2 "" "^Usage: quorvel" "$quorvel" -h extra
expect 2 "" "^Usage: mealwick" "$mealwick" --version extra
expect 2 "" "^Usage: mealwick" "$mealwick" -h extra
# quorvel takes one data-file name: a second word is refused, not joined.
expect 2 "" "not also 'BIG'" "$quorvel" T1 BIG
[ ! -e "T1 BIG.DAT" ] || fail "a second word made a data file"
# An answer that cannot be written (a full disk) is a failure in words.
if [ -w /dev/full ]; then
    for program in "$quorvel" "$mealwick"; do
        for option in --help --version; do
            "$program" "$option" >/dev/full 2>err </dev/null
            rc=$?
            [ "$rc" = 1 ] || fail "$program $option into /dev/full ended with $rc, not 1"
            grep -q "cannot be written" err || fail "$program $option into /dev/full: no message: $(cat err)"
        done
    done
fi
expect 2 "" "unknown export format" "$quorvel" --export=xml PHOTOS
expect 2 "" "needs the name" "$quorvel" --export=csv

printf '%-12s%-14s%-35s%s\032' 87-133 3,5 'A "quoted", description' 1 >PHOTOS.DAT
expect 0 '^87-133,"3,5","A ""quoted"", description",1' "" "$quorvel" --export=csv PHOTOS
expect 1 "" "NONE.DAT: no such data file" "$quorvel" --export=json NONE
printf '87-133      3,5' >CUT.DAT
# A torn record is left out as the program's load leaves it, and said so.
expect 0 "^file_no" "torn last record of 15 bytes" "$quorvel" --export=csv CUT
[ "$(cat CUT.DAT)" = "87-133      3,5" ] || fail "the torn data file was changed"
# quorvel's export larger than a file-size limit: a failed write, not SIGXFSZ.
: >BIG.DAT
for n in $(seq 1 200); do printf '%-12s%-14s%-35s%s' "87-$n" "" "Frame $n" 1 >>BIG.DAT; done
printf '\032' >>BIG.DAT
expect 1 "^file_no" "cannot be written" sh -c 'ulimit -f 1 && exec "$0" --export=csv BIG' "$quorvel"

expect 1 "" "RECIPE.CNT is missing" "$mealwick" --export=json
[ -z "$(ls -A | grep -v -e '^out$' -e '^err$' -e 'DAT$')" ] || fail "export created files: $(ls)"
: >RECIPE.CNT
expect 0 '^\[\]$' "" "$mealwick" --export=json
# An export larger than a file-size limit (ulimit -f, 1024 bytes) is a write
# that fails, with a message and status 1, not an end by SIGXFSZ.
steps="$(printf '%375s' '' | tr ' ' 's')"
: >RECIPE.DAT
for n in 1 2 3 4; do printf '%-31s%-4s%-4s%-3s%s' "Recipe $n" 1 1 4 "$steps" >>RECIPE.DAT; done
printf ' 4  0  0 ' >RECIPE.CNT
expect 1 '^\[' "the export cannot be written" sh -c 'ulimit -f 1 && exec "$0" --export=json' "$mealwick"
echo "command lines answered as documented"
