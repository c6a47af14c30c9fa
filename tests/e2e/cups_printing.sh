# Printing through a real CUPS server of the test's own: a private cupsd (its
# own configuration directory, a port on 127.0.0.1, no system service) with a
# raw queue whose device writes each job to a file, made the default of the
# programs' environment, its paper Letter. With MEALWICK_PRINTER unset,
# mealwick prints a meal and a detail list as PDF: one sheet per page, on the
# queue's paper, accents and box drawing read back by pdftotext; quorvel
# prints a report the same way, and labels on a label sheet as a PDF of the
# sheet's size. "text:|lp" gives the text conversion (UTF-8,
# no carriage returns or control bytes, form feeds only between pages), and
# "|lp -o raw" the program's bytes unchanged; a job lp refuses is reported
# in lp's words. The cupsd is stopped on every way out. Skipped only where no
# cupsd can start (not installed, or it will not run here).
source "$(dirname "$0")/tmux_lib.sh"

skip() {
    echo "cannot run here: $*"
    exit 77
}
for tool in cupsd lpadmin lp lpstat; do
    command -v "$tool" >/dev/null 2>&1 || PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (scripts/setup installs the print server)"
done
export PATH="$PATH:/usr/sbin:/sbin"

# The server's directories. Its backend runs as root when the test does
# (mode 0700), so that it can write into this private tree.
CUPS="$MW_DIR/cups"
OUT="$CUPS/out"
mkdir -p "$CUPS/etc" "$CUPS/spool/tmp" "$CUPS/state" "$CUPS/cache" "$CUPS/log" "$CUPS/bin/backend" "$OUT"
for part in daemon filter notifier; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$CUPS/bin/$part"
done
cat >"$CUPS/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# capture:/path writes each job it is given to the file /path, and the
# job's document format to /path.type.
if [ $# -eq 0 ]; then
    echo 'direct capture "Unknown" "the test file"'
    exit 0
fi
umask 022
out="${DEVICE_URI#capture:}"
# The document format the job arrived as, beside it.
printf '%s\n' "${CONTENT_TYPE:-}" >"$out.type"
if [ $# -ge 6 ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi && mv "$out.part" "$out"
BACKEND
chmod 0700 "$CUPS/bin/backend/capture"
cat >"$CUPS/etc/cups-files.conf" <<FILES
ServerRoot $CUPS/etc
ServerBin $CUPS/bin
RequestRoot $CUPS/spool
TempDir $CUPS/spool/tmp
StateDir $CUPS/state
CacheDir $CUPS/cache
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
FILES

CUPSD_PID=""
stop_cupsd() {
    if [ -n "$CUPSD_PID" ]; then
        kill "$CUPSD_PID" 2>/dev/null
        wait "$CUPSD_PID" 2>/dev/null
        CUPSD_PID=""
    fi
}
trap 'stop_cupsd; mw_cleanup' EXIT
trap 'exit 1' INT TERM HUP

free_port() {
    if command -v python3 >/dev/null 2>&1; then
        python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
    else
        echo $((20000 + RANDOM % 40000))
    fi
}

# Starts the server on a free port; a port taken meanwhile is tried again.
start_cupsd() {
    local attempt deadline
    for attempt in 1 2 3; do
        PORT="$(free_port)"
        cat >"$CUPS/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$PORT
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
        cupsd -f -c "$CUPS/etc/cupsd.conf" -s "$CUPS/etc/cups-files.conf" >"$CUPS/log/cupsd.out" 2>&1 &
        CUPSD_PID=$!
        export CUPS_SERVER="127.0.0.1:$PORT"
        deadline=$((SECONDS + 15))
        while kill -0 "$CUPSD_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
            lpstat -r 2>/dev/null | grep -q "is running" && return 0
            sleep 0.05
        done
        stop_cupsd
    done
    return 1
}
start_cupsd || skip "cupsd cannot start here: $(tail -n 3 "$CUPS/log/cupsd.out" "$CUPS/log/error_log" 2>/dev/null | tr '\n' ' ')"

# The queue and what each job it gets is written to.
device() { lpadmin -p e2e -v "capture:$OUT/$1" || fail "lpadmin cannot set the device"; }
device first.out
lpadmin -p e2e -E -o printer-is-shared=false || fail "lpadmin cannot enable the queue"
lpadmin -d e2e || fail "lpadmin cannot make the queue the default"

# Waits until the job has reached its file and the queue is empty.
wait_job() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -e "$OUT/$1" ] && [ -z "$(lpstat -o e2e 2>/dev/null)" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the job never reached $1: $(tail -n 5 "$CUPS/log/error_log" 2>/dev/null)"
        sleep 0.05
    done
}

# Two recipes of class 3, sub-class 1, with code page 437 accents (è û é)
# and box drawing (─).
fit() { printf '%-*.*s' "$2" "$2" "$1"; }
tildes() { local i; for ((i = 0; i < $1; i++)); do printf '~'; done; }
recipe() {
    fit "$1" 31; fit " 3" 4; fit " 1" 4; fit " 4" 3
    fit "$2" 75; fit "" 75; fit "" 75; fit "" 75; fit "" 75
}
ingredients() {
    fit "$1~$(tildes 19)" 120; fit "$2~$(tildes 19)" 120
    fit "$3~$(tildes 9)" 180; fit "$(tildes 10)" 180
}
work="$MW_DIR/work"
{ fit 3 4; fit Desserts 10; } >"$work/CLASS.DAT"
{ fit 1 4; fit Quick 10; } >"$work/SCLASS.DAT"
{
    recipe "Leek Soup" "Simmer the leeks."
    recipe $'Cr\x8ame br\x96l\x82e' $'\xc4\xc4 Bake, then burn the sugar \xc4\xc4'
} >"$work/RECIPE.DAT"
{ ingredients 3 lb leeks; ingredients 2 cups cream; } >"$work/RECIP1.DAT"
{ fit " 2" 3; fit " 1" 3; fit " 1" 3; printf '\0\0\0'; } >"$work/RECIPE.CNT"

# run_mealwick NAME SETTINGS...: mealwick at its main menu with exactly
# these printer settings (HOME of its own, so that no lpoptions of the user
# count).
REAL_MEALWICK="$MEALWICK_BIN"
run_mealwick() {
    local name="$1" script="$MW_DIR/run-$1.sh"
    shift
    {
        echo '#!/bin/sh'
        echo "unset MEALWICK_PRINTER MEALWICK_PAPER LPDEST PRINTER"
        echo "export HOME='$CUPS' CUPS_SERVER='$CUPS_SERVER' LANG=C.UTF-8 TERM=xterm-256color"
        for setting in "$@"; do printf 'export %q\n' "$setting"; done
        echo "exec '$REAL_MEALWICK'"
    } >"$script"
    chmod +x "$script"
    tm kill-session -t "$MW_SESSION" >/dev/null 2>&1 || true
    rm -f "$MW_DIR/status" "$MW_DIR/stty" "$MW_DIR/pid"
    MEALWICK_BIN="$script" start_mealwick ""
    wait_for "Strike Any Key"
    keys Space
    wait_for "Enter your Selection"
}
print_meal() {
    keys 4
    wait_for "Enter the Recipe # (0 to end) - ?"
    line 2
    wait_for "How many servings would you like - ?"
    line 4
    wait_for "Make sure that the printer is on"
    keys Space
}
end_mealwick() {
    wait_for "Enter your Selection"
    keys x
    [ "$(wait_status)" = "0" ] || fail "mealwick did not end with status 0"
}

# The bytes of a file as one line of octal, for messages.
show() { od -An -c "$1" | head -n 12; }
has_byte() { LC_ALL=C grep -q "$(printf "$2")" "$1"; }
check_text() {
    local file="$OUT/$1"
    [ "$(head -c 1 "$file")" != $'\f' ] || fail "$1 starts with a form feed (a blank sheet): $(show "$file")"
    [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\f' ] || fail "$1 ends with a form feed: $(show "$file")"
    for byte in '\r' '\033' '\017' '\022'; do
        ! has_byte "$file" "$byte" || fail "$1 holds the byte $byte: $(show "$file")"
    done
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$1 is not UTF-8: $(show "$file")"
}

# check_pdf FILE PAGES: the job is a PDF of that many pages (its text in
# FILE.txt); with PAPER set, each page of that size in points.
check_pdf() {
    local file="$OUT/$1" info
    [ "$(head -c 5 "$file")" = "%PDF-" ] || fail "$1 is not a PDF: $(show "$file")"
    [ "$(cat "$file.type")" = application/pdf ] || fail "$1 arrived as $(cat "$file.type"), not application/pdf"
    info="$(pdfinfo "$file")" || fail "pdfinfo cannot read $1"
    grep -qE "^Pages: +$2\$" <<<"$info" || fail "$1 has not $2 pages: $info"
    if [ -n "${PAPER:-}" ]; then
        grep -qE "^Page size: +$PAPER pts" <<<"$info" || fail "$1 is not on paper of $PAPER pts: $info"
    fi
    pdftotext -layout "$file" "$file.txt" || fail "pdftotext cannot read $1"
}

# The queue's paper is Letter: the PDF pages are laid out on it.
lpadmin -p e2e -o media-default=na_letter_8.5x11in || fail "lpadmin cannot set the queue's paper"
PAPER="612 x 792"

print_list() {
    wait_for "Enter your Selection"
    keys 9
    wait_for "Enter Class (or ALL) - ?"
    line 3
    wait_for "Enter Sub-Class - ?"
    line 1
    wait_for "To (S)creen or (P)rinter -"
    keys p
}

# The default printer, as PDF: a meal printout, then the detail list, one
# sheet per page.
run_mealwick pdf "PRINTER=e2e"
device meal.pdf
print_meal
wait_job meal.pdf
check_pdf meal.pdf 1
grep -qF "Name: Crème brûlée" "$OUT/meal.pdf.txt" || fail "no accents in the meal printout: $(cat "$OUT/meal.pdf.txt")"
grep -qF "── Bake, then burn the sugar ──" "$OUT/meal.pdf.txt" || fail "no box drawing in the meal printout"
grep -qE "For +4 +Servings" "$OUT/meal.pdf.txt" || fail "no servings line in the meal printout"

device list.pdf
print_list
wait_job list.pdf
check_pdf list.pdf 2
page2="$(awk 'BEGIN { RS = "\f" } NR == 2' "$OUT/list.pdf.txt")"
grep -qF "Crème brûlée" <<<"$page2" || fail "the second page is not the second recipe"
end_mealwick

# text: asks for CUPS's own text conversion: the detail list as text.
run_mealwick text "PRINTER=e2e" "MEALWICK_PRINTER=text:|lp -o document-format=text/plain"
device list.txt
print_list
wait_job list.txt
check_text list.txt
[ "$(tr -cd '\f' <"$OUT/list.txt" | wc -c)" = 1 ] || fail "the two-page list has not one page break: $(show "$OUT/list.txt")"
page2="$(awk 'BEGIN { RS = "\f" } NR == 2' "$OUT/list.txt")"
grep -qF "Crème brûlée" <<<"$page2" || fail "the second page is not the second recipe"
end_mealwick

# The program's own bytes, for the raw queue: first into a file, then
# through "lp -o raw" into the queue.
run_mealwick file "MEALWICK_PRINTER=$MW_DIR/meal.prn"
print_meal
end_mealwick
has_byte "$MW_DIR/meal.prn" '\f' && has_byte "$MW_DIR/meal.prn" '\r' || fail "the printer file lacks its form feed or CR"

run_mealwick raw "MEALWICK_PRINTER=|lp -o raw"
device raw.bin
print_meal
wait_job raw.bin
cmp -s "$OUT/raw.bin" "$MW_DIR/meal.prn" || fail "the raw queue did not get the program's bytes: $(show "$OUT/raw.bin")"
end_mealwick

# quorvel: a report (All, by Entry) to the default printer, as text.
if [ -n "${QUORVEL_BIN:-}" ]; then
    qwork="$MW_DIR/quorvel"
    mkdir -p "$qwork"
    record() { printf '%-12s%-14s%-35s%-1s' "$1" "$2" "$3" "$4"; }
    # 112 entries, an empty line before each new File #: a report of three
    # pages (55, 55 and 4 lines), which must come out as three sheets of
    # Letter.
    {
        record 87-133 "3,5,8-15" $'Caf\x82 on the \xc4\xc4 pier' 6; record 88-1 "" "Boats on the Bay" 6
        for ((i = 1; i <= 110; i++)); do record 89-1 "$i" "Harbour view $i" 3; done
        printf '\032'
    } >"$qwork/CAT.DAT"
    # run_quorvel QUEUE [SETTING]: quorvel on CAT at its main menu with that
    # default queue (and the setting exported).
    run_quorvel() {
        cat >"$qwork/run.sh" <<RUN
unset QUORVEL_PRINTER QUORVEL_PAPER QUORVEL_LABEL_SHEET LPDEST
export HOME='$CUPS' CUPS_SERVER='$CUPS_SERVER' PRINTER='$1' LC_ALL=C.UTF-8 TERM=xterm-256color
$([ -n "${2:-}" ] && printf 'export %q\n' "$2")
cd '$qwork' && '$QUORVEL_BIN' CAT
echo EXIT \$?
read x
RUN
        tm kill-session -t quorvel >/dev/null 2>&1 || true
        start quorvel 80 25 "sh '$qwork/run.sh'"
        wait_for "Complete"
    }
    device report.pdf
    run_quorvel e2e
    quorvel_print_all
    wait_job report.pdf
    check_pdf report.pdf 3
    grep -qF "Café on the ── pier" "$OUT/report.pdf.txt" || fail "the report lacks its accent or box drawing: $(cat "$OUT/report.pdf.txt")"
    grep -qF "Boats on the Bay" "$OUT/report.pdf.txt" || fail "the report lacks its second entry"
    wait_for "Complete"
    keys Escape; wait_for "No update exit"
    keys N; wait_for "EXIT 0"

    # Labels on sheets of Avery L7160 (21 on an A4 sheet): Output, All, by
    # Label with the File # and Section, to the printer, from the first
    # label. The job is a PDF on paper of the sheet's size.
    if "$QUORVEL_BIN" --label-sheets 2>/dev/null | grep -q "L7160"; then
        device labels.pdf
        run_quorvel e2e "QUORVEL_LABEL_SHEET=Avery L7160"
        keys O; wait_for "Multi"
        keys A; wait_for "Label"
        keys L; wait_for "Include the File # & Section (y/n)?"
        keys y; wait_for "Are the Sections numbers between -5 & 50 (y/n)?"
        keys n; wait_for "Select where to Output to."
        keys P; wait_for "Small print"
        keys P; wait_for "First label on the sheet (1-21): "
        keys Enter
        wait_job labels.pdf
        [ "$(cat "$OUT/labels.pdf.type")" = "application/pdf" ] ||
            fail "the label job did not arrive as application/pdf: $(cat "$OUT/labels.pdf.type")"
        # 112 labels, 21 to a sheet: six sheets, each the sheet's own size
        # whatever the queue's paper.
        PAPER="" check_pdf labels.pdf 6
        size="$(pdfinfo "$OUT/labels.pdf" | awk '/^Page size:/ { printf "%.0f x %.0f", $3, $5 }')"
        [ "$size" = "595 x 842" ] || fail "the labels are not on an A4 sheet (595 x 842 pt): $size"
        for text in "87-133" "Café on the ── pier" "88-1" "Boats on the Bay"; do
            grep -qF -- "$text" "$OUT/labels.pdf.txt" || fail "the labels lack \"$text\": $(cat "$OUT/labels.pdf.txt")"
        done
        wait_for "Complete"
        keys Escape; wait_for "No update exit"
        keys N; wait_for "EXIT 0"
    else
        echo "note: no label sheet Avery L7160 here (Debian: glabels-data); labels through CUPS not printed"
    fi

    run_quorvel no-such-queue
    quorvel_print_all
    wait_for "lp: Error - PRINTER environment variable names"
    keys Space
    wait_for "Complete"
    keys Escape; wait_for "No update exit"
    keys N; wait_for "EXIT 0"
fi

# A job that lp refuses is a printer that is off-line, not a printout.
run_mealwick refused "PRINTER=no-such-queue"
print_meal
wait_for "The printer is off-line."
keys Space
end_mealwick
echo "printing through CUPS: PDF pages on the queue's paper, labels on their sheet, text with accents and page breaks only between pages, raw bytes unchanged"
