// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-bench-libmdb BOARD.qn: fetches every row of the three board tables with libmdb
// and ends. The floor for a whole viewer process opening the board, timed from start to
// exit as the viewer's is.
#include "bench/libmdb_baseline.h"
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: quillon-bench-libmdb BOARD.qn\n", stderr);
        return 2;
    }
    try {
        std::printf("%ld rows\n", FetchAllRowsWithLibmdb(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-bench-libmdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
