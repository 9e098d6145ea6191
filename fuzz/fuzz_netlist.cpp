// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes as a test netlist: parsed by the helper's own code, its tables written as the
// helper writes them, and what it writes loaded by the viewer.
#include "fuzz/fuzz_support.h"
#include "platform/jet_reader/netlist_tables.h"
#include "platform/reader_protocol.h"
#include <new>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLibraryOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace reader_protocol;
    std::string stream(kMagic, sizeof kMagic);
    int exitCode = kExitDone;
    const FrameWriter frame = [&stream](char type, const std::string& payload) {
        PutFrame(stream, Frame(type), payload);
    };
    try {
        const NetlistBoard board = ParseNetlist(std::string_view(reinterpret_cast<const char*>(data), size));
        WriteNetlistFrames(board, {"layout", "pin", "Nail"}, frame);
        frame(char(Frame::End), std::string());
    } catch (const std::runtime_error& e) {
        std::string payload(1, char(Reason::Damaged));
        PutText(payload, e.what());
        frame(char(Frame::Failure), payload);
        exitCode = kExitFailure;
    }
    CheckViewerLoad(QByteArray::fromStdString(stream), exitCode);
    return 0;
}
