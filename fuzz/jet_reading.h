#pragma once
// The reader helper's work on one file, in this process: the same libmdb calls and frame
// writer as quillon-jet-reader, without its process limits (the fuzzer's own timeout and
// memory limit stand in for them).
#include <string>

struct JetReading {
    std::string stream; // magic, frames, End or Failure
    int exitCode = 0;   // as the helper would exit
};

JetReading ReadJetTables(const std::string& path);
