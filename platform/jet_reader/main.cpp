// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-jet-reader: reads the tables of a board file with libmdb, or of an IPC-D-356
// test netlist with its own parser, and writes them to standard output in the stream of
// platform/reader_protocol.h. libmdb can crash, loop
// or eat memory on a damaged file, and a crafted file could turn one of its overflows
// into code, so it runs here, in a process of its own that the viewer can kill, under
// limits it sets on itself and a system-call filter (sandbox.h) that goes on after the
// file is mapped and before libmdb reads a byte of it.
//
// quillon-jet-reader [--max-memory BYTES] [--max-cpu SECONDS] FILE [TABLE...]
// Without tables it reads layout, pin and Nail. Table names match without case; a
// table the file lacks is left out of the stream.
#include "platform/jet_reader/jet_table_rows.h"
#include "platform/jet_reader/netlist_tables.h"
#include "platform/jet_reader/out_of_memory.h"
#include "platform/jet_reader/sandbox.h"
#include "platform/netlist_format.h"
#include "platform/reader_protocol.h"

#include "platform/jet_reader/libmdb.h"
#ifdef QUILLON_READER_TEST_ACTS
#include "platform/jet_reader/test_acts.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace reader_protocol;

// The viewer reads any code but done and failure as a stop without a reason.
constexpr int kExitOutputLost = 4;

struct Options {
    unsigned long long maxMemory = 4ull << 30;
    unsigned long long maxCpu = 60;
    std::string path;
    std::vector<std::string> tables;
#ifdef QUILLON_READER_TEST_ACTS
    std::string testAct;
#endif
};

// Frames go to a stream of their own: libmdb prints to standard output here and there,
// and none of that may land inside the protocol.
class FrameOut
{
public:
    FrameOut()
    {
        const int fd = dup(STDOUT_FILENO);
        file_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        if (!file_ || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
            std::exit(kExitOutputLost);
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
        // One thread writes it: two writes a row need not take the stream's lock.
        __fsetlocking(file_, FSETLOCKING_BYCALLER);
        // A roomier pipe lets this process read on while the viewer stores what it sent.
        if (fd >= 0)
            fcntl(fd, F_SETPIPE_SZ, 1 << 20);
        std::fwrite(kMagic, 1, sizeof kMagic, file_);
    }

    int Fd() const { return fileno(file_); }

    // The header and the payload go into the buffer one after the other, without a copy
    // of the frame between.
    void Write(char type, const std::string& payload)
    {
        std::string header(1, type);
        PutU32(header, uint32_t(payload.size()));
        if (std::fwrite(header.data(), 1, header.size(), file_) != header.size() ||
            std::fwrite(payload.data(), 1, payload.size(), file_) != payload.size())
            std::exit(kExitOutputLost);
    }

    [[noreturn]] void Fail(Reason reason, const std::string& message)
    {
        std::string payload;
        payload.push_back(char(reason));
        PutText(payload, message);
        Write(char(Frame::Failure), payload);
        std::fflush(file_);
        std::exit(kExitFailure);
    }

    // Built while memory lasts, said when it has run out. The file and some working
    // memory were checked to fit in the limit, so a read that needs more is a damaged
    // file sending libmdb astray, not a large board.
    void PrepareOutOfMemory(unsigned long long limit)
    {
        std::string payload;
        payload.push_back(char(Reason::Damaged));
        PutText(payload,
                "reading it needs more than the " + SizeText(limit) + " of memory the reader may use");
        PutFrame(outOfMemory_, Frame::Failure, payload);
    }

    [[noreturn]] void OutOfMemory()
    {
        std::fflush(file_);
        std::fwrite(outOfMemory_.data(), 1, outOfMemory_.size(), file_);
        std::fflush(file_);
        _exit(kExitFailure);
    }

    void Flush() { std::fflush(file_); }

    int End()
    {
        Write(char(Frame::End), std::string());
        return std::fflush(file_) == 0 ? kExitDone : kExitOutputLost;
    }

private:
    FILE* file_ = nullptr;
    std::string outOfMemory_;
};

// Tells the viewer how far the read has come, in data pages of the asked tables: what
// it shows while a large board opens. The frames ride in the output buffer with the rows.
class PageProgress
{
public:
    explicit PageProgress(const FrameWriter& frame) : frame_(frame) {}

    void Expect(uint32_t pages)
    {
        total_ = uint32_t(std::min<uint64_t>(uint64_t(total_) + pages, UINT32_MAX));
    }
    void Read()
    {
        if (read_ < UINT32_MAX)
            ++read_;
        total_ = std::max(total_, read_); // a map that listed too few pages
        Tell();
    }
    // All read: pages the map listed but no scan visited count as read.
    void Finish()
    {
        read_ = total_;
        Tell();
    }
    void Tell() const
    {
        std::string payload;
        PutU32(payload, read_);
        PutU32(payload, total_);
        frame_(char(Frame::Pages), payload);
    }

private:
    const FrameWriter& frame_;
    uint32_t read_ = 0;
    uint32_t total_ = 0;
};

bool ParseNumber(const char* text, unsigned long long& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && text[0] != '-';
}

Options ParseOptions(int argc, char** argv, FrameOut& out)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--max-memory" || arg == "--max-cpu") {
            unsigned long long value = 0;
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], value) || value == 0)
                out.Fail(Reason::Usage, "bad value for " + arg);
            (arg == "--max-memory" ? options.maxMemory : options.maxCpu) = value;
            ++i;
            continue;
        }
#ifdef QUILLON_READER_TEST_ACTS
        if (arg == "--test-act") {
            if (i + 1 >= argc || !TestAct::Known(argv[i + 1]))
                out.Fail(Reason::Usage, "bad value for " + arg);
            options.testAct = argv[++i];
            continue;
        }
#endif
        if (arg.rfind("--", 0) == 0)
            out.Fail(Reason::Usage, "unknown option " + arg);
        break;
    }
    if (i >= argc)
        out.Fail(Reason::Usage, "no file named");
    options.path = argv[i++];
    for (; i < argc; ++i)
        options.tables.push_back(argv[i]);
    if (options.tables.empty())
        options.tables = {"layout", "pin", "Nail"};
    return options;
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves terabytes of address space for its shadow, so an
// address-space limit would stop it at start; its own bound on mapped memory stands in.
// (Its resident-memory bounds would need a thread reading /proc, which the sandbox
// forbids, as it forbids the leak check's tracing at exit.)
constexpr bool kLimitAddressSpace = false;
extern "C" const char* __asan_default_options()
{
    return "mmap_limit_mb=4096:detect_leaks=0";
}
#else
constexpr bool kLimitAddressSpace = true;
#endif

void SetLimits(const Options& options, FrameOut& out)
{
    const rlimit memory{rlim_t(options.maxMemory), rlim_t(options.maxMemory)};
    // The soft CPU limit raises SIGXCPU, which ends the process; the hard one kills it
    // should anything catch that signal.
    const rlimit cpu{rlim_t(options.maxCpu), rlim_t(options.maxCpu + 1)};
    // A reader killed on a hostile file leaves no core behind.
    const rlimit core{0, 0};
    if ((kLimitAddressSpace && setrlimit(RLIMIT_AS, &memory) != 0) || setrlimit(RLIMIT_CPU, &cpu) != 0 ||
        setrlimit(RLIMIT_CORE, &core) != 0)
        out.Fail(Reason::Usage, std::string("cannot set limits: ") + std::strerror(errno));
    out.PrepareOutOfMemory(options.maxMemory);
}

// Beside the file itself, reading the largest boards takes less than 20 MiB: libraries,
// stack, libmdb's catalog and pages, the frames.
constexpr unsigned long long kWorkingMemory = 64ull << 20;

struct Unmap {
    size_t size = 0;
    void operator()(void* data) const { munmap(data, size); }
};
using MappedFile = std::unique_ptr<void, Unmap>;

// The whole file in memory, before the filter goes on: libmdb then reads it without a
// descriptor, a read or a seek. Finds the precise reason where the system knows it.
MappedFile MapBoardFile(const Options& options, FrameOut& out)
{
    const int fd = open(options.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            out.Fail(Reason::Missing, "the file does not exist");
        if (error == EACCES || error == EPERM)
            out.Fail(Reason::Permission, "permission to read the file is denied");
        out.Fail(Reason::Damaged, std::string("the file cannot be opened: ") + std::strerror(error));
    }
    struct stat info = {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        close(fd);
        out.Fail(Reason::Damaged, "it is not a file");
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    void* data = size + kWorkingMemory <= options.maxMemory
                     ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                     : nullptr;
    const int error = errno;
    close(fd);
    if (!data || (data == MAP_FAILED && error == ENOMEM))
        out.Fail(Reason::TooLarge, "reading its " + std::to_string((size + (1 << 20) - 1) >> 20) +
                                       " MiB needs more than the " + SizeText(options.maxMemory) +
                                       " of memory the reader may use");
    if (data == MAP_FAILED)
        out.Fail(Reason::Damaged, "it is not a Jet database");
    return MappedFile(data, Unmap{size_t(size)});
}

// GLib's own writer asks whether the error stream is the system journal (getpeername)
// and a terminal (ioctl) before each message: under the filter a mere warning would kill
// the reader. This one writes the message and nothing else.
GLogWriterOutput WriteGLibMessage(GLogLevelFlags, const GLogField* fields, gsize count, gpointer)
{
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
            std::fprintf(stderr, "quillon-jet-reader: %s\n", static_cast<const char*>(fields[i].value));
    }
    return G_LOG_WRITER_HANDLED;
}

// Does now what libmdb, GLib and our own refusals would otherwise do under the filter and
// be killed for: the text converters read glibc's converter cache from disk when first
// opened, standard output looks at its descriptor to choose a buffer the first time libmdb
// prints, GLib's messages take the writer above, and the first exception sets up the
// unwinder.
void PrepareForSandbox()
{
    for (const auto& [to, from] : {std::pair{"UCS-2LE", "UTF-8"}, std::pair{"UTF-8", "UCS-2LE"}}) {
        const iconv_t converter = iconv_open(to, from);
        if (converter != iconv_t(-1))
            iconv_close(converter);
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    g_log_set_writer_func(WriteGLibMessage, nullptr, nullptr);
    // The first exception thrown sets the unwinder up, which wakes a futex, and the first
    // look at its message through std::exception makes the sanitizer builds' type check
    // probe memory through a pipe: both done here once, so that a damaged file's refusal
    // can be thrown and told under the filter.
    try {
        throw std::runtime_error("the unwinder, set up");
    } catch (const std::exception& e) {
        std::fputs(e.what() + std::strlen(e.what()), stderr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Text must come out as UTF-8 and the file must be the one named, not one found on
    // a search path.
    unsetenv("MDBICONV");
    unsetenv("MDB_ICONV");
    unsetenv("MDBPATH");
    unsetenv("MDBOPTS");
    FrameOut out;
    const Options options = ParseOptions(argc, argv, out);
    SetLimits(options, out);
    SetOutOfMemoryReport([](void* frames) { static_cast<FrameOut*>(frames)->OutOfMemory(); }, &out);
    const MappedFile file = MapBoardFile(options, out);
    const std::string_view bytes(static_cast<const char*>(file.get()), file.get_deleter().size);
    const char* problem = Jet4HeaderProblem(file.get(), file.get_deleter().size);
    const bool netlist = problem && LooksLikeNetlist(bytes);
    if (problem && !netlist)
        out.Fail(Reason::Damaged, problem);
    PrepareForSandbox();
#ifdef QUILLON_READER_TEST_ACTS
    TestAct act(options.testAct);
    act.BeforeSandbox();
#endif
    try {
#ifdef QUILLON_READER_TEST_ACTS
        EnterSandbox({out.Fd(), STDOUT_FILENO, STDERR_FILENO}, act.SandboxCalls());
#else
        EnterSandbox({out.Fd(), STDOUT_FILENO, STDERR_FILENO});
#endif
    } catch (const std::exception& e) {
        out.Fail(Reason::Usage, e.what());
    }
    const FrameWriter writeFrame = [&out](char type, const std::string& payload) {
        out.Write(type, payload);
    };
#ifdef QUILLON_READER_TEST_ACTS
    act.InSandbox(writeFrame);
#endif

    if (netlist) {
        // Parsed in here too: a crafted netlist meets the same sandbox and limits as a file
        // for libmdb.
        try {
            WriteNetlistFrames(ParseNetlist(bytes), options.tables, writeFrame);
        } catch (const std::bad_alloc&) {
            out.OutOfMemory();
        } catch (const std::exception& e) {
            out.Fail(Reason::Damaged, e.what());
        }
        return out.End();
    }

    std::unique_ptr<MdbHandle, MdbClose> mdb(
        mdb_open_buffer(file.get(), file.get_deleter().size, MDB_NOFLAGS));
    if (!mdb)
        out.Fail(Reason::Damaged, "it is not a Jet database");
    if (mdb->f->jet_version != MDB_VER_JET4)
        out.Fail(Reason::Damaged, "it is not a Jet 4.0 database");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        out.Fail(Reason::Damaged, "its catalog cannot be read");

    try {
        std::vector<std::unique_ptr<MdbTableDef, TableFree>> tables;
        for (const std::string& name : options.tables) {
            MdbCatalogEntry* entry = FindTable(mdb.get(), name);
            if (!entry)
                continue;
            std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get()))
                out.Fail(Reason::Damaged, "table " + name + " cannot be read");
            tables.push_back(std::move(table));
        }
        PageProgress pages(writeFrame);
        const auto filePages =
            uint32_t(std::min<size_t>(file.get_deleter().size / size_t(mdb->fmt->pg_size), UINT32_MAX));
        for (const auto& table : tables)
            pages.Expect(CountDataPages(table.get(), filePages));
        pages.Tell();
        const std::function<void()> onPage = [&] {
            pages.Read();
#ifdef QUILLON_READER_TEST_ACTS
            act.AfterPage([&out] { out.Flush(); });
#endif
        };
        for (const auto& table : tables)
            WriteTableFrames(table.get(), writeFrame, onPage);
        pages.Finish();
    } catch (const std::bad_alloc&) {
        out.OutOfMemory();
    } catch (const std::exception& e) {
        out.Fail(Reason::Damaged, e.what());
    }
    return out.End();
}
