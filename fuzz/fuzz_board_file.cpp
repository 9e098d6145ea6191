// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as a board file: read by the helper's own code (libmdb in this process, under the
// fuzzer's timeout and memory limit), and what it writes loaded by the viewer.
#include "fuzz/fuzz_support.h"
#include "fuzz/jet_reading.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLibraryOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const JetReading reading = ReadJetTables(data, size);
    CheckViewerLoad(QByteArray::fromStdString(reading.stream), reading.exitCode);
    return 0;
}
