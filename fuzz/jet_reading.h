// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader helper's work on one file, in this process: the same header check, libmdb
// calls and frame writer as quillon-jet-reader on the file's bytes, without its process
// limits and sandbox (the fuzzer's own timeout and memory limit stand in for them).
#include <cstddef>
#include <string>

struct JetReading {
    std::string stream; // magic, frames, End or Failure
    int exitCode = 0;   // as the helper would exit
};

JetReading ReadJetTables(const void* data, size_t size);
