# quorvel's exchange with other tools from the command line, no terminal:
# export of several data files (CSV with data_file, JSON lines, recutils
# records read back by GNU recsel), the search across a folder of
# catalogues with grep's statuses, and an import that gives back the data
# file byte for byte, from a file and from standard input, refused while
# another program holds the data file's lock.
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${QUORVEL_BIN:-}" ] || fail "QUORVEL_BIN is not set"
if ! command -v recsel >/dev/null 2>&1; then
    echo "cannot run here: recsel (Debian's recutils) is not installed"
    exit 77
fi
Q="$QUORVEL_BIN"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/quorvel-exchange.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || fail "no scratch directory"
export LC_ALL=C.UTF-8

# A record: File # (12), Section (14), Description (35), Desc. # (1).
record() { printf '%-12s%-14s%-35s%-1s' "$1" "$2" "$3" "$4"; }
mkdir -p cats/1990
{ record 87-200 "" "Harbour at dusk" 3; record 87-133 "3,5,8-15" "Golden Gate Bridge" 6; printf '\032'; } > cats/NEG1987.DAT
{ record 88-001 "1-4" "Market day" 1; printf '\032'; } > cats/neg1988.dat
# "Café" in code page 437 (0x82), and a torn last record.
{ record 90-007 "" "$(printf 'Harbour caf\202')" 2; printf '90-008    '; } > cats/1990/ROLL7.DAT
echo harbour > cats/notes.txt

# run EXPECTED-STATUS COMMAND...: stdout in out, stderr in err.
run() {
    local want="$1"; shift
    "$@" >out 2>err
    local got=$?
    [ "$got" = "$want" ] || fail "$* ended with $got, not $want: $(cat err)"
}

# Several names: a data_file column, the names as found.
run 0 "$Q" --export=csv cats/neg1987 cats/NEG1988
[ "$(head -1 out)" = $'data_file,file_no,section,description,desc_no\r' ] || fail "CSV header: $(head -1 out)"
grep -q '^cats/NEG1987.DAT,87-133,"3,5,8-15",Golden Gate Bridge,6' out || fail "CSV row: $(cat out)"
grep -q '^cats/neg1988.dat,88-001,1-4,Market day,1' out || fail "CSV row of the second file: $(cat out)"

# JSON lines, every line one object with its data file.
run 0 "$Q" --export=jsonl cats/NEG1987
[ "$(wc -l < out)" = 2 ] || fail "jsonl lines: $(cat out)"
[ "$(grep -c '^{"data_file":"cats/NEG1987.DAT","file_no":' out)" = 2 ] || fail "jsonl: $(cat out)"

# recutils records, read by recsel; two such files searched together.
run 0 "$Q" --export=rec cats/NEG1987 cats/neg1988
mv out a.rec
run 0 "$Q" --export=rec cats/1990/roll7
grep -q 'torn last record of 10 bytes' err || fail "the torn record was not told: $(cat err)"
mv out b.rec
[ "$(recsel -C -P file_no -e "description ~ 'Harbour'" a.rec b.rec)" = "$(printf '87-200\n90-007')" ] ||
    fail "recsel found: $(recsel -C -P file_no -e "description ~ 'Harbour'" a.rec b.rec)"
[ "$(recsel -P data_file -e "section = '1-4'" a.rec)" = "cats/neg1988.dat" ] || fail "recsel data_file"
[ "$(recsel -P description -e "file_no = '90-007'" b.rec)" = "Harbour café" ] || fail "recsel UTF-8"
[ "$(recsel -c a.rec b.rec)" = 4 ] || fail "recsel counts $(recsel -c a.rec b.rec) records"

# The search: one folder, its subfolders with -r, grep's statuses.
run 0 "$Q" --find=HARBOUR cats
[ "$(tail -n +2 out | cut -d, -f1,2)" = $'cats/NEG1987.DAT,87-200' ] || fail "find: $(cat out)"
run 0 "$Q" --find=harbour -r --export=rec cats
[ "$(recsel -C -P data_file out)" = "$(printf 'cats/NEG1987.DAT\ncats/1990/ROLL7.DAT')" ] || fail "find -r: $(cat out)"
run 1 "$Q" --find=harbour --case cats
run 1 "$Q" --find=zebra -r cats
run 2 "$Q" --find=market missing cats
grep -q '^quorvel: missing.DAT: no such data file$' err || fail "find: $(cat err)"
grep -q '^cats/neg1988.dat,88-001' out || fail "the other files were not searched: $(cat out)"
run 0 "$Q" --find=1-4 --field=section cats
run 1 "$Q" --find=1-4 --field=description cats

# The round trip: the export imported again gives the same file.
run 0 "$Q" --export=csv cats/NEG1987
mv out n.csv
run 0 "$Q" --import=csv n.csv COPY
cmp -s COPY.DAT cats/NEG1987.DAT || fail "the CSV round trip changed the file"
run 0 "$Q" --export=json cats/NEG1987
mv out n.json
run 0 sh -c '"$0" --import=json - COPY2 < n.json' "$Q"
cmp -s COPY2.DAT cats/NEG1987.DAT || fail "the JSON round trip from standard input changed the file"
run 1 "$Q" --import=csv n.csv COPY
grep -q 'COPY.DAT exists already' err || fail "an existing file: $(cat err)"
# A rejected row: nothing written, FILE:ROW: reason.
printf 'file_no,description\n87-1,ok\n87-2,%s\n' "$(printf 'x%.0s' $(seq 1 36))" > bad.csv
run 1 "$Q" --import=csv bad.csv BAD
[ "$(cat err)" = "bad.csv:3: description: 36 characters, the field holds 35" ] || fail "reject: $(cat err)"
[ -e BAD.DAT ] && fail "a rejected import wrote BAD.DAT"

# Another program holds COPY.DAT's lock: refused, the file as it was.
cp COPY.DAT before.dat
if command -v flock >/dev/null 2>&1; then
    run 1 flock COPY.DAT "$Q" --import=csv --append n.csv COPY
    grep -q 'COPY.DAT is in use by another program' err || fail "the lock: $(cat err)"
    cmp -s COPY.DAT before.dat || fail "a locked data file was written"
fi
run 0 "$Q" --import=csv --append n.csv COPY
[ "$(stat -c %s COPY.DAT)" = $((4 * 62 + 1)) ] || fail "--append: $(stat -c %s COPY.DAT) bytes"
echo "quorvel exchange: ok"
