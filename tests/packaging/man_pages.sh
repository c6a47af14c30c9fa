# The man pages against the README: every option, environment variable and
# file the README names is in the man page of its program (the table below;
# a README name that no row covers fails too). The pages are clean roff, and
# each names the version its program prints.
# Usage: man_pages.sh SOURCE_DIR QUORVEL_BIN MEALWICK_BIN
set -u
src="$1"
quorvel_bin="$2"
mealwick_bin="$3"

fail() { echo "FAIL: $*" >&2; exit 1; }

command -v groff >/dev/null 2>&1 || { echo "cannot run here: groff is not installed"; exit 77; }

# page   word
table="
quorvel  -h
quorvel  --help
quorvel  -V
quorvel  --version
quorvel  --
quorvel  --export=csv
quorvel  --export=json
quorvel  --export=jsonl
quorvel  --export=rec
quorvel  --import=csv
quorvel  --import=json
quorvel  --append
quorvel  --find=
quorvel  --field=
quorvel  --case
quorvel  -r
quorvel  QUORVEL_PRINTER
quorvel  QUORVEL_PAPER
quorvel  QUORVEL_LABEL_SHEET
quorvel  --label-sheets
quorvel  --label-test
quorvel  --label-test=SHEET
quorvel  ESCDELAY
quorvel  NO_COLOR
quorvel  TERM
quorvel  NAME.DAT
quorvel  NAME.BAK
quorvel  NAME.NEW
quorvel  NAME.SAV
quorvel  NAME.TXT
quorvel  QUORVEL.INI
quorvel  QUORVEL.TMP
mealwick -h
mealwick --help
mealwick -V
mealwick --version
mealwick --
mealwick --export=json
mealwick --export=jsonld
mealwick --export=cooklang
mealwick --export=mealmaster
mealwick --import=jsonld
mealwick --import=mealmaster
mealwick --skip-rejects
mealwick MEALWICK_PRINTER
mealwick MEALWICK_PAPER
mealwick ESCDELAY
mealwick NO_COLOR
mealwick TERM
mealwick RECIPE.DAT
mealwick RECIP1.DAT
mealwick RECIPE.CNT
mealwick CLASS.DAT
mealwick SCLASS.DAT
mealwick RECIPE.SRT
mealwick RECIPE.JNL
"

# The page as a reader sees it: no hyphenation, long lines, no overstrike.
render() { groff -man -Tascii -rHY=0 -rLL=400n -P-cbou "$1" 2>/dev/null; }

declare -A text
for page in quorvel mealwick; do
    file="$src/$page/$page.1"
    [ -f "$file" ] || fail "no man page $file"
    warnings="$(groff -ww -man -z "$file" 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
    text[$page]="$(render "$file")"
done

readme="$(cat "$src/README.md")"
covered=" "
while read -r page word; do
    [ -n "$page" ] || continue
    covered="$covered$word "
    # Options not built yet are in the table ahead of time; a row counts
    # once the README names the word.
    grep -qF -- "$word" <<<"$readme" || continue
    grep -qF -- "$word" <<<"${text[$page]}" || fail "$page.1 does not name $word, which the README names"
done <<<"$table"

# Every name of those kinds in the README is a row of the table.
names="$(grep -o '`[^`]*`' "$src/README.md" | tr -d '`' | sed -E 's/^(quorvel|mealwick) (-[^ ]*).*/\2/' |
    grep -E '^(NAME\.[A-Z]{3}|[A-Z0-9]+\.(INI|CNT|SRT|TMP|JNL)|(S?CLASS|RECIPE|RECIP1)\.DAT|[A-Z][A-Z0-9]*_[A-Z0-9_]+|ESCDELAY|TERM|--?[A-Za-z-][A-Za-z=|-]*)$' |
    sort -u)"
for name in $names; do
    case "$covered" in *" $name "*) ;; *) fail "the README names $name, which no row of the man-page table covers" ;; esac
done

# The version each program prints is the one its page carries.
for page in quorvel mealwick; do
    bin="${page}_bin"
    version="$("${!bin}" --version)" || fail "$page --version failed"
    grep -qF "\"$version\"" "$src/$page/$page.1" || fail "$page.1 does not carry the version \"$version\""
done
echo "man pages cover the README's options, variables and files"
