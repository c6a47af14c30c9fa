#!/usr/bin/env bash
# Labels per frame onto Avery L7160 sheets: quorvel beside gLabels.
#
# The catalogue is 950 entries, each a roll of frames 1-36: 34,200 labels
# of two lines (the File # & frame line, the Description), 1,629 sheets.
# quorvel makes them in one Output command (build/bin/quorvel_bench_labels,
# to pdf:FILE). gLabels' batch program makes the same labels from a CSV on
# the same template; it cannot make that many in one run (its memory grows
# with every sheet), so it runs as a user would have to: in batches of 75
# sheets, joined into one PDF with pdfunite.
#
#   bench/label_sheets.sh run [runs]       both, alternating (5 runs each by
#                                          default): medians, ratio, peak memory
#   bench/label_sheets.sh prepare DIR      the CSV batches and gLabels documents
#   bench/label_sheets.sh quorvel DIR      one quorvel run (DIR/quorvel.pdf)
#   bench/label_sheets.sh glabels DIR      one gLabels run (DIR/glabels.pdf)
#
# BUILD names the build directory (default build). Not run by the tests.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-$here/build}"
entries=950
frames=36
per_batch=$((75 * 21))  # labels in 75 sheets of 21

prepare() {
    local dir="$1"
    mkdir -p "$dir"
    rm -f "$dir"/batch*.csv "$dir"/batch*.glabels
    # The labels as quorvel writes them: "87-100" padded to 12, "-", the
    # frame in two; then the Description.
    awk -v entries="$entries" -v frames="$frames" -v per="$per_batch" -v dir="$dir" 'BEGIN {
        n = 0; batch = 0
        for (i = 0; i < entries; i++) {
            for (f = 1; f <= frames; f++) {
                if (n % per == 0) {
                    if (n > 0) close(file)
                    file = sprintf("%s/batch%02d.csv", dir, batch++)
                    print "header,line1" > file
                }
                printf "\"%-12s-%2d\",\"Roll %d, Golden Gate Bridge\"\n", sprintf("87-%d", 100 + i), f, 100 + i > file
                n++
            }
        }
    }'
    for csv in "$dir"/batch*.csv; do
        cat >"${csv%.csv}.glabels" <<EOF
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="L7160" size="A4" description="Mailing labels">
    <Label-rectangle id="0" width="181.4pt" height="108pt" round="5pt" x_waste="0pt" y_waste="0pt">
      <Markup-margin size="5pt"/>
      <Layout nx="3" ny="7" x0="21.2pt" y0="43.9pt" dx="187.2pt" dy="108pt"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="5pt" y="5pt" w="171.4pt" h="98pt" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="DejaVu Sans Mono" font_size="8.1" font_weight="Regular" font_italic="False" line_spacing="1"><Field name="header"/><NL/><Field name="line1"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="$csv"/>
</Glabels-document>
EOF
    done
}

run_quorvel() {
    local dir="$1"
    rm -f "$dir/quorvel.pdf"
    QUORVEL_LABEL_SHEET='Avery L7160' "$build/bin/quorvel_bench_labels" "$dir/quorvel.pdf" "$entries" >/dev/null
}

run_glabels() {
    local dir="$1" parts=()
    rm -f "$dir/glabels.pdf" "$dir"/part*.pdf
    for doc in "$dir"/batch*.glabels; do
        local part="$dir/part${doc##*/batch}"
        part="${part%.glabels}.pdf"
        glabels-3-batch -o "$part" "$doc" >/dev/null 2>&1
        parts+=("$part")
    done
    pdfunite "${parts[@]}" "$dir/glabels.pdf"
    rm -f "${parts[@]}"
}

# Wall seconds and peak memory (kB) of one command, as "seconds kB"; for the
# gLabels run the peak of its largest batch.
timed() {
    local out
    out="$( { /usr/bin/time -f '%e %M' "$@" >/dev/null; } 2>&1 | tail -1)"
    echo "$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

case "${1:-run}" in
    prepare) prepare "$2" ;;
    quorvel) run_quorvel "$2" ;;
    glabels) run_glabels "$2" ;;
    run)
        runs="${2:-5}"
        command -v glabels-3-batch >/dev/null || { echo "label_sheets: glabels-3-batch is not installed (Debian: glabels)" >&2; exit 1; }
        command -v pdfunite >/dev/null || { echo "label_sheets: pdfunite is not installed (Debian: poppler-utils)" >&2; exit 1; }
        [ -x "$build/bin/quorvel_bench_labels" ] || { echo "label_sheets: build $build/bin/quorvel_bench_labels first" >&2; exit 1; }
        dir="$(mktemp -d)"
        trap 'rm -rf "$dir"' EXIT
        prepare "$dir"
        q=() g=() qm=0 gm=0
        for ((r = 0; r < runs; r++)); do
            read -r s m <<<"$(timed "$0" quorvel "$dir")"; q+=("$s"); ((m > qm)) && qm=$m
            read -r s m <<<"$(timed "$0" glabels "$dir")"; g+=("$s"); ((m > gm)) && gm=$m
        done
        qmed="$(printf '%s\n' "${q[@]}" | median)"
        gmed="$(printf '%s\n' "${g[@]}" | median)"
        echo "labels: $((entries * frames)), sheets: $(pdfinfo "$dir/quorvel.pdf" | awk '/^Pages/ { print $2 }') (quorvel)," \
            "$(pdfinfo "$dir/glabels.pdf" | awk '/^Pages/ { print $2 }') (gLabels)"
        echo "quorvel median ${qmed} s (runs: ${q[*]}), peak ${qm} kB"
        echo "gLabels median ${gmed} s (runs: ${g[*]}), peak ${gm} kB (largest batch)"
        awk -v a="$gmed" -v b="$qmed" 'BEGIN { printf "quorvel is %.1f times as fast\n", a / b }'
        ;;
    *) echo "usage: $0 run [runs] | prepare DIR | quorvel DIR | glabels DIR" >&2; exit 2 ;;
esac
