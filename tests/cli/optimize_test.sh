#!/usr/bin/env bash
# Command-line tests of "brevlin-cli optimize", one behaviour group per run.
# usage: optimize_test.sh BREVLIN_CLI DATA_DIR GROUP
set -uo pipefail
cli="$(realpath "$1")"
data="$(realpath "$2")"
group="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_status STATUS COMMAND...: runs COMMAND with out/err captured in ./stdout, ./stderr.
expect_status() {
    local want="$1"
    shift
    "$@" >stdout 2>stderr
    local got=$?
    [ "$got" -eq "$want" ] || fail "$* exited $got, expected $want"
}

expect_same() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }

expect_line() { grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"; }

cp "$data"/chapter.htm "$data"/notes.txt "$data"/utf8-bom.html . || exit 1

case "$group" in
stdout)
    expect_status 0 "$cli" optimize chapter.htm
    expect_same stdout "$data/expected-chapter.htm"
    grep -qE '^brevlin-cli: optimized 1 of 1 files, 611 bytes, [0-9.]+ s$' stderr ||
        fail "no summary line: $(cat stderr)"
    expect_status 0 "$cli" optimize notes.txt
    expect_same stdout "$data/expected-notes.txt"
    expect_status 0 "$cli" optimize -- utf8-bom.html
    expect_same stdout "$data/expected-utf8-bom.html"
    cp utf8-bom.html ./-dash.html
    expect_status 0 "$cli" optimize -- -dash.html
    expect_same stdout "$data/expected-utf8-bom.html"
    ;;
output-folder)
    expect_status 0 "$cli" optimize -o out/new chapter.htm notes.txt utf8-bom.html
    expect_same out/new/chapter.htm "$data/expected-chapter.htm"
    expect_same out/new/notes.txt "$data/expected-notes.txt"
    expect_same out/new/utf8-bom.html "$data/expected-utf8-bom.html"
    [ "$(ls -A out/new | wc -l)" -eq 3 ] || fail "stray files in the output folder: $(ls -A out/new)"
    # an input named as its own output is replaced whole and keeps its permissions
    chmod 640 chapter.htm
    expect_status 0 "$cli" optimize -o . chapter.htm
    expect_same chapter.htm "$data/expected-chapter.htm"
    [ "$(stat -c %a chapter.htm)" = 640 ] || fail "permissions changed to $(stat -c %a chapter.htm)"
    [ "$(ls -A | grep -c '^\.chapter')" -eq 0 ] || fail "a temporary file was left behind"
    ;;
errors)
    mkdir folder out
    mkdir out/notes.txt # a target that cannot be replaced by a file
    # a file that cannot be read outranks one whose result cannot be written
    expect_status 2 "$cli" optimize -o out chapter.htm missing.htm folder notes.txt sub/chapter.htm
    expect_same out/chapter.htm "$data/expected-chapter.htm"
    expect_line stderr "brevlin-cli: missing.htm: No such file or directory"
    expect_line stderr "brevlin-cli: folder: Is a directory"
    expect_line stderr "brevlin-cli: out/notes.txt: Is a directory"
    grep -q '^brevlin-cli: sub/chapter.htm: same file name as chapter.htm' stderr ||
        fail "two inputs of one name were not reported: $(cat stderr)"
    grep -qE '^brevlin-cli: optimized 1 of 5 files, 611 bytes, ' stderr ||
        fail "wrong summary: $(tail -1 stderr)"
    [ "$(ls -A out | wc -l)" -eq 2 ] || fail "stray files in the output folder: $(ls -A out)"
    expect_status 1 "$cli" optimize -o out notes.txt
    expect_line stderr "brevlin-cli: out/notes.txt: Is a directory"
    expect_status 2 "$cli" optimize missing.htm
    [ ! -s stdout ] || fail "a failed file wrote to standard output"
    mkfifo fifo
    expect_status 2 "$cli" optimize -o out /dev/zero fifo
    expect_line stderr "brevlin-cli: /dev/zero: not a regular file"
    expect_line stderr "brevlin-cli: fifo: not a regular file"
    expect_status 1 "$cli" optimize -o chapter.htm notes.txt
    expect_line stderr "brevlin-cli: chapter.htm: Not a directory"
    # names holding a line break or ESC are escaped in every line, forging none
    evil=$'e\nbrevlin-cli: forged\e[2J.htm'
    shown='e\x0Abrevlin-cli: forged\x1B[2J.htm'
    mkdir sub2 && cp chapter.htm "$evil" && cp chapter.htm "sub2/$evil"
    expect_status 2 "$cli" optimize -o out "$evil" "sub2/$evil" "missing$evil" $'-\e'
    expect_line stderr "brevlin-cli: unknown option \"-\x1B\""
    expect_status 2 "$cli" optimize -o out "$evil" "sub2/$evil" "missing$evil"
    expect_line stderr "brevlin-cli: missing$shown: No such file or directory"
    grep -qF "brevlin-cli: sub2/$shown: same file name as $shown, whose result" stderr ||
        fail "the same-name line is not escaped: $(cat stderr)"
    "$cli" check "$evil" chapter.htm >stdout 2>stderr
    grep -qF "$shown: " stdout || fail "check's prefix is not escaped: $(cat stdout)"
    for output in stdout stderr; do
        ! grep -q $'^brevlin-cli: forged\|\e' "$output" || fail "a raw name reached $output"
    done
    ;;
full-disk)
    # A file-size limit makes writes fail as a full disk does; the old output stays whole.
    for n in $(seq 1 200); do printf '<p>paragraph %s</p>\r\n' "$n"; done >long.htm
    mkdir out
    echo old >out/long.htm
    (trap '' XFSZ && ulimit -f 1 && "$cli" optimize -o out long.htm >stdout 2>stderr)
    status=$?
    [ "$status" -eq 1 ] || fail "a write past the limit exited $status, expected 1"
    expect_line stderr "brevlin-cli: out/long.htm: File too large"
    [ "$(cat out/long.htm)" = old ] || fail "the old output was damaged: $(head -c 80 out/long.htm)"
    [ "$(ls -A out)" = long.htm ] || fail "stray files in the output folder: $(ls -A out)"
    ;;
interrupted)
    # An interrupted batch leaves finished outputs whole and none of its temporary files. A
    # background job starts with SIGINT ignored, so its default is restored for the run.
    mkdir in
    chapter="$(cat chapter.htm; echo .)"
    for n in $(seq 1 3000); do printf '%s' "${chapter%.}" >"in/c$n.htm"; done
    cmp -s chapter.htm in/c1.htm || fail "the inputs are not copies"
    for signal in INT TERM; do
        rm -rf out
        env --default-signal=INT "$cli" optimize -o out in/*.htm 2>stderr &
        pid=$!
        # signalled once the first output is finished, while the rest is being written
        until compgen -G 'out/*.htm' >/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
        kill -s "$signal" "$pid"
        wait "$pid"
        status=$?
        want=$((128 + $(kill -l "$signal")))
        [ "$status" -eq "$want" ] || fail "SIG$signal: exited $status, expected $want"
        leftovers="$(find out -name '.*' | head -3)"
        [ -z "$leftovers" ] || fail "SIG$signal left temporary files: $leftovers"
        for output in out/*.htm; do
            [ -e "$output" ] || break
            cmp -s "$output" "$data/expected-chapter.htm" || fail "SIG$signal: $output is not whole"
        done
    done
    ;;
report)
    chapter_report="brevlin-cli: chapter.htm: attributes removed: alt 1, bgcolor 1, nowrap 1; \
tags removed: /a 1, /tbody 1, tbody 1; scripts blanked: 1; meta tags blanked: 1; \
empty lines removed: 4; link targets added: 0"
    notes_report="brevlin-cli: notes.txt: attributes removed: none; tags removed: none; \
scripts blanked: 0; meta tags blanked: 0; empty lines removed: 1; link targets added: 0"
    # the report goes to standard error, the document unchanged to standard output
    expect_status 0 "$cli" optimize --report chapter.htm
    expect_same stdout "$data/expected-chapter.htm"
    [ "$(head -1 stderr)" = "$chapter_report" ] || fail "wrong report: $(head -1 stderr)"
    [ "$(wc -l <stderr)" -eq 2 ] || fail "more than a report and a summary: $(cat stderr)"
    # one line per file, in the order of the files
    expect_status 0 "$cli" optimize -o out notes.txt --report chapter.htm
    [ "$(head -2 stderr)" = "$notes_report"$'\n'"$chapter_report" ] ||
        fail "reports out of order: $(cat stderr)"
    expect_same out/chapter.htm "$data/expected-chapter.htm"
    # without the option nothing but the summary
    expect_status 0 "$cli" optimize chapter.htm
    [ "$(wc -l <stderr)" -eq 1 ] || fail "a report without --report: $(cat stderr)"
    ;;
usage)
    expect_status 0 "$cli" --help
    expect_line stdout "usage: brevlin-cli optimize [-o DIR] [--report] FILE..."
    expect_status 0 "$cli" optimize --help
    expect_line stdout "       brevlin-cli check FILE..."
    expect_status 0 "$cli" --version
    expect_line stdout "brevlin-cli 1.0"
    expect_status 2 "$cli"
    expect_status 2 "$cli" frobnicate
    expect_status 2 "$cli" optimize
    expect_line stderr "brevlin-cli: optimize needs a FILE"
    expect_status 2 "$cli" optimize chapter.htm notes.txt
    expect_line stderr "brevlin-cli: several files need -o DIR"
    expect_status 2 "$cli" optimize -o
    expect_status 2 "$cli" optimize -o a -o b chapter.htm
    expect_status 2 "$cli" optimize -x chapter.htm
    expect_line stderr "usage: brevlin-cli optimize [-o DIR] [--report] FILE..."
    [ ! -e a ] || fail "a usage error created the output folder"
    ;;
*)
    fail "unknown group $group"
    ;;
esac

exit $((failures > 0))
