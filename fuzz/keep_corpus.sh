#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Folds what fuzzing found into the kept corpus: fuzz/keep_corpus.sh FUZZ_BUILD [TARGET...]
# Each target's kept inputs (as fuzz/run.sh unpacked them) and its working corpus are
# merged down to the fewest inputs that reach the same coverage, and written back to
# fuzz/corpus/TARGET.tar.xz (Jet files are mostly zeros: the archive stays small).
set -euo pipefail
fuzz_build=$1
shift
targets=("$@")
((${#targets[@]})) || targets=(board_file reader_stream board_tables netlist)
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$fuzz_build/logs"
for target in "${targets[@]}"; do
    kept=$(mktemp -d)
    mkdir -p "$fuzz_build/seed-corpus/$target" "$fuzz_build/corpus/$target"
    "$fuzz_build/bin/fuzz_$target" -merge=1 -close_fd_mask=3 -max_len=65536 "$kept" \
        "$fuzz_build/seed-corpus/$target" "$fuzz_build/corpus/$target" > "$fuzz_build/logs/merge-$target.log" 2>&1
    tar -cJf "$here/corpus/$target.tar.xz" -C "$kept" --sort=name --owner=0 --group=0 --numeric-owner \
        --mtime=@0 .
    echo "$target: $(ls "$kept" | wc -l) inputs kept, $(stat -c %s "$here/corpus/$target.tar.xz") bytes packed"
    rm -rf "$kept"
done
