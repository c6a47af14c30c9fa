# What both programs must do alike at a real terminal, checked against one
# of them: conformance.sh quorvel|mealwick, with PROGRAM_BIN naming its
# binary. The two programs share no code, so this one script keeps their
# terminal behaviour from drifting apart. Each case is a function named
# case_<what>; a case that does not apply to the program under test says
# so and passes.
#
# Each run has its own tmux server (tmux_lib.sh) and ends only that one.
# The program runs under a wrapper shell that writes its
# process id, its exit status and whether the terminal modes came back into
# the case's directory, shows "EXIT <status>" and stays, so that the pane
# can still be read after the program has ended.
set -u

PROGRAM="${1:-}"
case "$PROGRAM" in
    quorvel | mealwick) ;;
    *) echo "usage: conformance.sh quorvel|mealwick" >&2; exit 2 ;;
esac
: "${PROGRAM_BIN:?PROGRAM_BIN names the binary under test}"

source "$(dirname "$0")/tmux_lib.sh"
E2E_WHAT="$PROGRAM"
CF_ROOT="$E2E_DIR"
CF_DIR=""

# The program has ended; its status is in the case's directory.
ended() { [ -s "$CF_DIR/status" ]; }
wait_end() { wait_until "the program to end" ended; }
exit_status() { cat "$CF_DIR/status"; }

# launch NAME ENV [ARGS]: a fresh directory for the case (CF_DIR, also the
# program's working directory; files can be put there first with prepare)
# and a detached 80 x 25 session running the program in it with the
# environment settings ENV ("TERM=xterm-256color LC_ALL=C.UTF-8"). A value
# with blanks in it goes in CF_EXPORTS, shell lines run before the program.
prepare() {
    CF_DIR="$CF_ROOT/$1"
    mkdir -p "$CF_DIR"
}
launch() {
    local name="$1" env="$2" args="${3:-}"
    [ -d "$CF_ROOT/$name" ] || prepare "$name"
    cat >"$CF_DIR/wrapper.sh" <<WRAP
cd '$CF_DIR' || exit 1
${CF_EXPORTS:-}
before=\$(stty -g)
sh -c 'echo \$\$ > pid; exec env $env "\$0" "\$@"' '$PROGRAM_BIN' $args
rc=\$?
if [ "\$(stty -g)" = "\$before" ]; then echo restored > modes; else echo changed > modes; fi
echo \$rc > status
echo
echo "EXIT \$rc"
read x
WRAP
    start "$name" 80 25 "sh '$CF_DIR/wrapper.sh'"
}
program_pid() { cat "$CF_DIR/pid"; }

# The program at its first screen that takes commands: quorvel at the main
# menu of a data file CONF of one entry named on the command line, mealwick
# at the main menu after the title screen.
launch_ready() {
    local name="$1" env="${2:-TERM=xterm-256color LC_ALL=C.UTF-8}"
    prepare "$name"
    case "$PROGRAM" in
        quorvel)
            printf '%-12s%-14s%-35s%-1s\032' 87-133 "" "Golden Gate Bridge" 6 >"$CF_DIR/CONF.DAT"
            launch "$name" "$env" CONF
            wait_for "CONF.DAT"
            wait_for "Complete"
            ;;
        mealwick)
            launch "$name" "$env"
            wait_for "Strike Any Key"
            keys Space
            wait_for "Enter your Selection"
            ;;
    esac
}

# Leaves the program the ordinary way from its main menu.
quit_from_menu() {
    case "$PROGRAM" in
        quorvel)
            keys Escape
            wait_for "No update exit"
            keys N
            ;;
        mealwick) keys x ;;
    esac
}

# After the end: the modes the terminal had, the normal screen, a cursor,
# the keypad out of application mode.
check_restored() {
    [ "$(cat "$CF_DIR/modes")" = restored ] || fail "terminal modes not restored after $1"
    [ "$(pane '#{keypad_cursor_flag}#{keypad_flag}')" = 00 ] || fail "keypad left in application mode after $1"
    [ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after $1"
    [ "$(pane '#{cursor_flag}')" = 1 ] || fail "cursor not visible after $1"
}

# --- cases -------------------------------------------------------------

# A terminal type that cannot be used is refused at once, with a message
# naming it, instead of a blank screen.
case_unusable_term() {
    local terms="dumb no-such-terminal"
    local term
    for term in $terms; do
        launch "term-$term" "TERM=$term"
        wait_end
        local status
        status="$(exit_status)"
        [ "$status" = 1 ] || fail "TERM=$term: exit status $status"
        has_text "$term" || fail "TERM=$term: no message naming it"
        tm kill-session -t "term-$term"
    done
}

# The terminal comes back after the ordinary end and after SIGTERM and
# SIGHUP.
case_restore_terminal() {
    launch_ready restore-normal
    quit_from_menu
    wait_end
    local status
    status="$(exit_status)"
    [ "$status" = 0 ] || fail "the ordinary end gave status $status"
    check_restored "the ordinary end"

    local signal
    for signal in TERM HUP; do
        launch_ready "restore-$signal" "TERM=tmux-256color LC_ALL=C.UTF-8"
        kill "-$signal" "$(program_pid)"
        wait_end
        check_restored "SIG$signal"
    done
}

# A crash (SIGSEGV, SIGABRT), and SIGQUIT, which asks for the end with a
# core dump, end the program with the signal's status and give the terminal
# back all the same, its keypad included.
case_restore_after_crash() {
    local signal status expected
    for signal in SEGV ABRT QUIT; do
        launch_ready "crash-$signal"
        kill "-$signal" "$(program_pid)"
        wait_end
        status="$(exit_status)"
        expected=$((128 + $(kill -l "$signal")))
        [ "$status" = "$expected" ] || fail "SIG$signal gave status $status"
        check_restored "SIG$signal"
    done
}

# ESC and the key after it, arriving together (typed ahead while the
# program was busy, or typed fast), are two keys: quorvel's main menu
# opens Complete on ESC and N leaves it without saving; mealwick's recipe
# form is left on ESC and 2 then opens the recipe display.
case_esc_then_key() {
    launch_ready esc-key
    case "$PROGRAM" in
        quorvel)
            keys Escape N
            wait_end
            [ "$(exit_status)" = 0 ] || fail "ESC N: exit status $(exit_status)"
            ;;
        mealwick)
            keys 1
            wait_for "< Ingredients >"
            keys Escape 2
            wait_for "Enter the Recipe # (0 to end)"
            keys 0 Enter
            wait_for "Enter your Selection"
            quit_from_menu
            wait_end
            ;;
    esac
}

# A FIFO where the program's data file should be is no file: the program
# neither waits on it for good nor writes into it; it answers as for a file
# it cannot use (quorvel names the cause and asks for another name, never
# offering to start a file there) and ends cleanly.
case_fifo_data_file() {
    prepare fifo
    local fifo=RECIPE.DAT
    [ "$PROGRAM" = quorvel ] && fifo=CONF.DAT
    mkfifo "$CF_DIR/$fifo"
    case "$PROGRAM" in
        quorvel)
            launch fifo "TERM=xterm-256color LC_ALL=C.UTF-8" CONF
            wait_for "Unable to read file: Access denied."
            keys Space
            wait_for "Data filename to access:"
            keys Escape
            wait_for "Exit the program (y/n)?"
            keys y
            wait_end
            [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status)"
            ;;
        mealwick)
            launch fifo "TERM=xterm-256color LC_ALL=C.UTF-8"
            wait_for "Strike Any Key"
            keys Space
            wait_for "RECIPE.DAT cannot be opened"
            keys Space
            wait_end
            [ "$(exit_status)" = 1 ] || fail "exit status $(exit_status)"
            ;;
    esac
    check_restored "a FIFO as the data file"
    [ -p "$CF_DIR/$fifo" ] || fail "the FIFO was replaced"
}

# After every change of the terminal's size the whole screen is drawn
# again: grown by a column and back, much larger and back, too small (the
# notice) and back, the screen is the one it was, and while the terminal is
# larger the program's 80 x 25 sit at its top left.
# (A screen that looks unchanged tells nothing, so each size waits until the
# program has woken for it and is waiting for keys again.)
CF_REFERENCE=""
CF_SWITCHES=""
top_left_is_reference() { [ "$(screen | head -25 | cut -c1-80)" = "$CF_REFERENCE" ]; }
switches() { sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$(program_pid)/status"; }
woke_and_waits() {
    [ "$(switches)" != "$CF_SWITCHES" ] && grep -q '^State:[[:space:]]*S' "/proc/$(program_pid)/status"
}
resize_to() {
    CF_SWITCHES="$(switches)"
    tm resize-window -t resize -x "${1%x*}" -y "${1#*x}"
    wait_until "the program to act on $1" woke_and_waits
}
case_repaint_after_resize() {
    launch_ready resize
    CF_REFERENCE="$(screen | head -25 | cut -c1-80)"
    for size in 81x25 137x55 100x30 120x14 79x25 81x26; do
        resize_to "$size"
        case "$size" in
            120x14 | 79x25) wait_for "80 x 25" ;;
            *) wait_until "the screen at the top left of $size" top_left_is_reference ;;
        esac
        resize_to 80x25
        wait_until "the whole screen drawn again after $size and back to 80x25" top_left_is_reference
    done
    quit_from_menu
    wait_end
}

# NO_COLOR set to a value gives the monochrome screen; set but empty, it
# asks for nothing and the colours stay.
has_colours() {
    screen -e | grep -qE $'\e\\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38;5;[0-9]+|48;5;[0-9]+)(;[0-9]+)*m'
}
case_no_color() {
    launch_ready no-color-empty "TERM=xterm-256color LC_ALL=C.UTF-8 NO_COLOR="
    has_colours || fail "NO_COLOR set but empty: no colours"
    quit_from_menu
    wait_end
    launch_ready no-color-set "TERM=xterm-256color LC_ALL=C.UTF-8 NO_COLOR=1"
    ! has_colours || fail "NO_COLOR=1: colours shown"
    quit_from_menu
    wait_end
    launch_ready no-color-unset "TERM=xterm-256color LC_ALL=C.UTF-8"
    has_colours || fail "without NO_COLOR: no colours"
    quit_from_menu
    wait_end
}

# A printer destination "|command" gets each job on the command's input:
# both programs print a small job to "|cat > file".
printed_has() { [ -s "$CF_DIR/printed" ] && grep -qaF -- "$1" "$CF_DIR/printed"; }
case_printer_job() {
    local variable=QUORVEL_PRINTER
    [ "$PROGRAM" = mealwick ] && variable=MEALWICK_PRINTER
    prepare printer
    CF_EXPORTS="export $variable='|cat > $CF_ROOT/printer/printed'"
    launch_ready printer
    case "$PROGRAM" in
        quorvel)
            quorvel_print_all
            wait_until "the job on the command's input" printed_has "Golden Gate Bridge"
            ;;
        mealwick)
            keys 0
            wait_for "To (S)creen or (P)rinter - "
            keys p
            wait_until "the job on the command's input" printed_has "Class"
            ;;
    esac
    wait_for "$( [ "$PROGRAM" = quorvel ] && echo Complete || echo "Enter your Selection")"
    quit_from_menu
    wait_end
    [ "$(exit_status)" = 0 ] || fail "exit status $(exit_status) after printing"
}

# The text: form of a printer job gives UTF-8 text without the printer's
# control bytes, the pdf: form one whole PDF of the same text, one page on
# the paper asked for. quorvel prints a report of its entry, mealwick the
# class list.
print_job() {
    case "$PROGRAM" in
        quorvel)
            quorvel_print_all
            ;;
        mealwick)
            keys 0; wait_for "To (S)creen or (P)rinter -"
            keys p
            ;;
    esac
}
case_printer_text_and_pdf() {
    local expected="Golden Gate Bridge" job env
    [ "$PROGRAM" = mealwick ] && expected="List of Class/Sub Class"
    env="TERM=xterm-256color LC_ALL=C.UTF-8 CUPS_SERVER=/nonexistent/cups.sock QUORVEL_PAPER=letter MEALWICK_PAPER=letter"
    for job in text pdf; do
        local file="$CF_ROOT/job.$job"
        launch_ready "print-$job" "$env QUORVEL_PRINTER=$job:$file MEALWICK_PRINTER=$job:$file"
        print_job
        wait_until "the $job job" test -s "$file"
        case "$job" in
            text)
                grep -qF "$expected" "$file" || fail "the text job lacks \"$expected\": $(od -c "$file" | head)"
                ! LC_ALL=C grep -q "$(printf '[\r\033\017\022\007]')" "$file" || fail "control bytes in the text job"
                ;;
            pdf)
                [ "$(head -c 5 "$file")" = "%PDF-" ] || fail "the pdf job is not a PDF"
                if command -v pdfinfo >/dev/null 2>&1; then
                    pdfinfo "$file" | grep -qE "^Pages: +1\$" || fail "the pdf job is not one page: $(pdfinfo "$file")"
                    pdfinfo "$file" | grep -qE "^Page size: +612 x 792 pts" || fail "the pdf job is not on Letter"
                    pdftotext "$file" - | grep -qF "$expected" || fail "the pdf job lacks \"$expected\""
                fi
                ;;
        esac
        wait_for "$([ "$PROGRAM" = quorvel ] && echo Complete || echo "Enter your Selection")"
        quit_from_menu
        wait_end
    done
}

# --- driver ------------------------------------------------------------

CASES="unusable_term restore_terminal restore_after_crash esc_then_key fifo_data_file repaint_after_resize"
CASES="$CASES no_color printer_job printer_text_and_pdf"
failed=0
for c in $CASES; do
    if (case_"$c"); then
        echo "ok: $PROGRAM: $c"
    else
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1
echo "PASS: $PROGRAM conforms"
