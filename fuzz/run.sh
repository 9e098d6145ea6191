#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs fuzz targets for a while each: fuzz/run.sh FUZZ_BUILD MAIN_BUILD SECONDS [TARGET...]
# (targets: board_file reader_stream board_tables netlist; all four when none is named).
#
# Each target starts from the minimised corpus kept in fuzz/corpus/TARGET.tar.xz and from
# boards made by qnmake; what it adds stays in FUZZ_BUILD/corpus/TARGET (fuzz/keep_corpus.sh
# folds it into the kept corpus). For each target the run
# prints its executions and its findings (inputs kept in FUZZ_BUILD/findings/RUN), and a
# last line "fuzz: ... executions, N findings in our code". libmdb's own crashes, loops and
# runaway memory on damaged files are contained by the helper process in the viewer: they
# are counted apart and do not fail the run. Anything else does: a crash with a frame of
# ours on top, or any finding in the targets that run no libmdb on damaged input.
set -uo pipefail
fuzz_build=$1 main_build=$2 seconds=${3:-120}
shift 3 2>/dev/null || shift $#
targets=("$@")
((${#targets[@]})) || targets=(board_file reader_stream board_tables netlist)
here=$(cd "$(dirname "$0")" && pwd)
findings=$fuzz_build/findings/$(date +%Y%m%d-%H%M%S)
mkdir -p "$fuzz_build"/corpus/{board_file,reader_stream,board_tables,netlist} "$findings" "$fuzz_build/logs"
for target in board_file reader_stream board_tables netlist; do
    rm -rf "$fuzz_build/seed-corpus/$target"
    mkdir -p "$fuzz_build/seed-corpus/$target"
    [ -f "$here/corpus/$target.tar.xz" ] && tar -xJf "$here/corpus/$target.tar.xz" -C "$fuzz_build/seed-corpus/$target"
done
# Netlists written by hand, as a CAD tool writes them.
cp "$here"/seeds/*.d356 "$fuzz_build/corpus/netlist/"

# Seeds from qnmake, and the reader helper's stream of each and of each netlist (the stream
# target's first byte picks the helper's exit code; 1 means it ended well).
for description in "$here"/seeds/*.json; do
    "$main_build/bin/qnmake" "$description" "$fuzz_build/corpus/board_file/seed-$(basename "$description" .json).qn"
done
for board in "$fuzz_build"/corpus/board_file/seed-*.qn "$here"/seeds/*.d356; do
    { printf '\001'; "$main_build/bin/quillon-jet-reader" "$board" 2>/dev/null; } \
        > "$fuzz_build/corpus/reader_stream/$(basename "${board%.*}").stream"
done

# The function on top of a finding's stack, as the target reports it when run on it.
top_frame() {
    "$fuzz_build/bin/fuzz_$1" "$2" 2>&1 | grep -m1 -E '^ +#0 ' | sed -E 's/^ +#0 0x[0-9a-f]+ in ([^ (]+).*/\1/'
}

ours=0 total_runs=0
for target in "${targets[@]}"; do
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 -close_fd_mask=3
             -print_final_stats=1 -artifact_prefix="$findings/$target-")
    # libmdb crashes on damaged files; the file target goes on past them (one process per
    # job) and keeps each for the count below.
    [ "$target" = board_file ] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    log=$fuzz_build/logs/$target.log
    nice -n 19 "$fuzz_build/bin/fuzz_$target" "${options[@]}" "$fuzz_build/corpus/$target" "$fuzz_build/seed-corpus/$target" \
        > "$log" 2>&1
    code=$?
    # Executions: the final statistics, or in fork mode the last progress line's count.
    runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | awk '{s += $2} END {print s + 0}')
    [ "$runs" -eq 0 ] && runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
    runs=${runs:-0}
    total_runs=$((total_runs + runs))
    rate=$((runs / (seconds > 0 ? seconds : 1)))
    echo "fuzz_$target: $runs executions in ${seconds}s (about $rate/s), corpus $(ls "$fuzz_build/corpus/$target" | wc -l) inputs (log: $log)"
    contained=0 own=0
    declare -A where=()
    for finding in "$findings/$target"-{crash,leak,timeout,oom}-*; do
        [ -e "$finding" ] || continue
        kind=$(basename "$finding" | sed -E "s/^$target-([a-z]+)-.*/\1/")
        # Only a crash is run again to see where it is; the rest would take their time again.
        top=
        [ "$kind" = crash ] && top=$(top_frame "$target" "$finding")
        # In the file target, libmdb reads damaged files in the helper process in the viewer:
        # its crashes are contained, its loops and runaway memory end by the helper's limits,
        # and its leaks end with the process.
        if [ "$target" = board_file ] && { [ "$kind" != crash ] || [[ "$top" =~ ^(_?mdb_|g_) ]]; }; then
            contained=$((contained + 1))
            where["$kind in ${top:-libmdb}"]=$((${where["$kind in ${top:-libmdb}"]:-0} + 1))
        else
            own=$((own + 1))
            echo "  FINDING in our code ($kind, top frame ${top:-unknown}): $finding"
        fi
    done
    for place in "${!where[@]}"; do
        echo "  contained: ${where[$place]} $place"
    done
    unset where
    if [ "$target" != board_file ] && [ "$code" -ne 0 ] && [ "$own" -eq 0 ]; then
        own=1
        echo "  FINDING: fuzz_$target stopped with exit $code and kept no input; see $log"
    fi
    echo "  findings: $((contained + own)) ($own in our code, $contained contained in libmdb)"
    ours=$((ours + own))
done
echo "fuzz: $total_runs executions, $ours findings in our code (inputs in $findings)"
[ "$ours" -eq 0 ]
