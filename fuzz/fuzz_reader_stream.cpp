// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as the reader helper's output: the stream decoder, the SQLite copy and the loader
// must turn anything the helper might send into a board or a clear error. The first byte
// picks the exit code the helper is said to have ended with.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int exitCode = data[0] % 4 == 0 ? 3 : 0; // mostly done, sometimes failure
    CheckViewerLoad(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), exitCode);
    return 0;
}
