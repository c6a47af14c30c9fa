# make install into a scratch DESTDIR: the two stripped programs and their
# man pages, nothing else; make uninstall removes exactly those, leaving a
# file that was there before, and a DESTDIR that held nothing else empty.
# Usage: install.sh SOURCE_DIR BUILD_DIR
set -u
src="$1"
build="$2"

fail() { echo "FAIL: $*" >&2; exit 1; }

dest="$(mktemp -d "${TMPDIR:-/tmp}/install-test.XXXXXX")"
trap 'rm -rf "$dest"' EXIT

run_make() { make -s -C "$src" BUILD_DIR="$build" PREFIX=/usr/local DESTDIR="$dest" "$@" >/dev/null; }

run_make install || fail "make install failed"
expected="./usr/local/bin/mealwick
./usr/local/bin/quorvel
./usr/local/share/man/man1/mealwick.1
./usr/local/share/man/man1/quorvel.1"
got="$(cd "$dest" && find . ! -type d | sort)"
[ "$got" = "$expected" ] || fail "installed files: $got"
for program in quorvel mealwick; do
    bin="$dest/usr/local/bin/$program"
    if command -v readelf >/dev/null 2>&1; then
        ! readelf -S "$bin" | grep -q '\.symtab' || fail "$program is not stripped"
    fi
    "$bin" --version | grep -q "^$program " || fail "the installed $program does not run"
done

echo keep >"$dest/usr/local/bin/other"
run_make uninstall || fail "make uninstall failed"
got="$(cd "$dest" && find . ! -type d | sort)"
[ "$got" = "./usr/local/bin/other" ] || fail "left after uninstall: $got"
rm "$dest/usr/local/bin/other"
run_make install && run_make uninstall || fail "install and uninstall again failed"
[ -z "$(ls -A "$dest")" ] || fail "DESTDIR not empty after uninstall: $(cd "$dest" && find .)"
echo "install and uninstall leave DESTDIR as it was"
