// quillon-jet-reader: reads the tables of a board file with libmdb and writes them to
// standard output in the stream of platform/reader_protocol.h. libmdb can crash, loop
// or eat memory on a damaged file, so it runs here, in a process of its own that the
// viewer can kill, under limits it sets on itself before touching the file.
//
// quillon-jet-reader [--max-memory BYTES] [--max-cpu SECONDS] FILE [TABLE...]
// Without tables it reads layout, pin and Nail. Table names match without case; a
// table the file lacks is left out of the stream.
#include "platform/jet_reader/jet_table_rows.h"
#include "platform/reader_protocol.h"

#include "platform/jet_reader/libmdb.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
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
};

// Frames go to a stream of their own: libmdb prints to standard output here and there,
// and none of that may land inside the protocol.
class FrameOut {
public:
    FrameOut()
    {
        const int fd = dup(STDOUT_FILENO);
        file_ = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        if (!file_ || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
            std::exit(kExitOutputLost);
        std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
        // A roomier pipe lets this process read on while the viewer stores what it sent.
        if (fd >= 0)
            fcntl(fd, F_SETPIPE_SZ, 1 << 20);
        std::fwrite(kMagic, 1, sizeof kMagic, file_);
    }

    void Write(char type, const std::string& payload)
    {
        std::string frame;
        PutFrame(frame, Frame(type), payload);
        if (std::fwrite(frame.data(), 1, frame.size(), file_) != frame.size())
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

    int End()
    {
        Write(char(Frame::End), std::string());
        return std::fflush(file_) == 0 ? kExitDone : kExitOutputLost;
    }

private:
    FILE* file_ = nullptr;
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
// address-space limit would stop it at start; its own resident-memory bound stands in.
constexpr bool kLimitAddressSpace = false;
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=4096"; }
#else
constexpr bool kLimitAddressSpace = true;
#endif

void SetLimits(const Options& options, FrameOut& out)
{
    const rlimit memory{rlim_t(options.maxMemory), rlim_t(options.maxMemory)};
    // The soft CPU limit raises SIGXCPU, which ends the process; the hard one kills it
    // should anything catch that signal.
    const rlimit cpu{rlim_t(options.maxCpu), rlim_t(options.maxCpu + 1)};
    if ((kLimitAddressSpace && setrlimit(RLIMIT_AS, &memory) != 0) || setrlimit(RLIMIT_CPU, &cpu) != 0)
        out.Fail(Reason::Usage, std::string("cannot set limits: ") + std::strerror(errno));
}

// Finds the precise reason where the system knows it, before libmdb sees the file.
void CheckReadable(const std::string& path, FrameOut& out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            out.Fail(Reason::Missing, "the file does not exist");
        if (error == EACCES || error == EPERM)
            out.Fail(Reason::Permission, "permission to read the file is denied");
        out.Fail(Reason::Damaged, std::string("the file cannot be opened: ") + std::strerror(error));
    }
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    if (!regular)
        out.Fail(Reason::Damaged, "it is not a file");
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
    CheckReadable(options.path, out);

    std::unique_ptr<MdbHandle, MdbClose> mdb(mdb_open(options.path.c_str(), MDB_NOFLAGS));
    if (!mdb)
        out.Fail(Reason::Damaged, "it is not a Jet database");
    if (mdb->f->jet_version != MDB_VER_JET4 && mdb->f->jet_version != MDB_VER_JET3)
        out.Fail(Reason::Damaged, "it is not a Jet 4.0 database");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        out.Fail(Reason::Damaged, "its catalog cannot be read");

    try {
        for (const std::string& name : options.tables) {
            MdbCatalogEntry* entry = FindTable(mdb.get(), name);
            if (!entry)
                continue;
            std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get()))
                out.Fail(Reason::Damaged, "table " + name + " cannot be read");
            WriteTableFrames(table.get(), [&out](char type, const std::string& payload) { out.Write(type, payload); });
        }
    } catch (const std::exception& e) {
        out.Fail(Reason::Damaged, e.what());
    }
    return out.End();
}
