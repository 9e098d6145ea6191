#!/usr/bin/env bash
# Runs every fuzz target for a while: fuzz/run.sh FUZZ_BUILD MAIN_BUILD SECONDS
# Seeds are board files from qnmake and the reader helper's stream of each; findings land
# in FUZZ_BUILD/artifacts, and the run fails when any target found one.
set -uo pipefail
fuzz_build=$1 main_build=$2 seconds=${3:-120}
here=$(cd "$(dirname "$0")" && pwd)
corpus=$fuzz_build/corpus
artifacts=$fuzz_build/artifacts
mkdir -p "$corpus"/{board_file,reader_stream,board_tables} "$artifacts"

for description in "$here"/seeds/*.json; do
    name=$(basename "$description" .json)
    "$main_build/bin/qnmake" "$description" "$corpus/board_file/$name.qn"
done
"$main_build/bin/qnmake" --generate demo --seed 1 "$corpus/board_file/demo.qn"
for board in "$corpus"/board_file/*.qn; do
    # The stream target's first byte picks the helper's exit code; 1 means it ended well.
    { printf '\001'; "$main_build/bin/quillon-jet-reader" "$board" 2>/dev/null; } \
        > "$corpus/reader_stream/$(basename "$board" .qn).stream"
done

# libmdb crashes on some damaged files; in the viewer it runs in the helper process, which
# the viewer contains, so the file target goes on past them (fork mode) and keeps each one
# for the containment check. Our own code must never crash: the other targets stop on it.
mkdir -p "$fuzz_build/logs"
status=0
for target in board_file reader_stream board_tables; do
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=300000 -close_fd_mask=3
             -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
    [ "$target" = board_file ] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    log=$fuzz_build/logs/$target.log
    echo "== fuzz_$target for ${seconds}s (log: $log)"
    "$fuzz_build/bin/fuzz_$target" "${options[@]}" "$corpus/$target" > "$log" 2>&1
    code=$?
    grep -E 'DONE|stat::number_of_executed_units|stat::average_exec_per_sec|SUMMARY|Test unit written|crash-|timeout-|oom-' "$log" | sort | uniq -c | sort -rn | head -20
    if [ "$target" = board_file ]; then
        # Where each crash happened: libmdb's own faults are contained by the helper process;
        # a frame of ours on top means a fault to fix.
        for crash in "$artifacts"/board_file-crash-*; do
            [ -e "$crash" ] || continue
            top=$("$fuzz_build/bin/fuzz_board_file" "$crash" 2>&1 | grep -m1 -E '^ +#0 ' | awk '{print $4}')
            echo "  $(basename "$crash"): $top"
            case "$top" in mdb_*|_mdb_*|g_*) ;; *) status=1 ;; esac
        done
    elif [ "$code" -ne 0 ]; then
        echo "fuzz_$target stopped on a finding (exit $code)"
        status=1
    fi
done
echo "findings: $(ls "$artifacts" | wc -l) in $artifacts"
exit $status
