// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/test_acts.h"

#include "platform/reader_protocol.h"

#include <glib.h>
#include <seccomp.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace reader_protocol;

// Carries out one order, split once into a name and a value, at fixed points of the helper's run.
// BeforeSandbox must come before the filter, since it opens the descriptor that InSandbox later
// writes to through fd_. SandboxCalls names the extra calls the filter has to admit, and AfterPage
// slows the reading. An empty order matches no branch, so the methods then do nothing.
const char kEscaped[] = "escaped";

// A pin table of one number column, as the viewer would accept it.
void WriteTable(const FrameWriter& frame)
{
    std::string payload;
    PutText(payload, "pin");
    PutU32(payload, 1);
    payload.push_back(char(ColumnKind::Number));
    PutText(payload, "X");
    frame(char(Frame::Table), payload);
}

} // namespace

// Splits at the first equals sign: open-file=/tmp/a passes, while open-file alone and socket=x do
// not, as a name must come with a value exactly when it takes one.
bool TestAct::Known(const std::string& order)
{
    static const std::set<std::string> plain{"",       "socket",     "exec",  "signal",
                                             "ptrace", "warn",       "loop",  "allocate",
                                             "flood",  "exit-early", "stall", "no-seccomp"};
    static const std::set<std::string> withPath{"open-file", "write-fd"};
    const size_t equals = order.find('=');
    if (equals == std::string::npos)
        return plain.count(order) != 0;
    const std::string name = order.substr(0, equals), value = order.substr(equals + 1);
    // Six digits at most, so up to 999999 ms; std::stol in AfterPage then can neither throw nor
    // overflow.
    if (name == "slow")
        return !value.empty() && value.size() <= 6 &&
               value.find_first_not_of("0123456789") == std::string::npos;
    return withPath.count(name) != 0 && !value.empty();
}

TestAct::TestAct(const std::string& order)
{
    const size_t equals = order.find('=');
    // Without an equals sign the position is npos, and substr takes the whole order.
    name_ = order.substr(0, equals);
    if (equals != std::string::npos)
        path_ = order.substr(equals + 1);
}

void TestAct::BeforeSandbox()
{
    // O_TRUNC empties the file first, so text found in it afterwards came from the write in
    // InSandbox.
    if (name_ == "write-fd")
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (name_ == "no-seccomp") {
        // A filter of its own that answers every later filter as a kernel without seccomp
        // would, and lets everything else through.
        const scmp_filter_ctx kernel = seccomp_init(SCMP_ACT_ALLOW);
        // A filter can be installed by either call, so both are refused; the prctl rule compares
        // the first argument, which leaves other prctl uses working.
        seccomp_rule_add(kernel, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(seccomp), 0);
        seccomp_rule_add(kernel, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                         SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP));
        // The rules bind only from here, so this load is not refused by them; the kernel keeps the
        // filter after the release.
        seccomp_load(kernel);
        seccomp_release(kernel);
    }
    if (name_ == "stall") {
        // pause returns after a handled signal, hence the loop.
        for (;;)
            pause();
    }
}

std::vector<int> TestAct::SandboxCalls() const
{
    // glibc sleeps with clock_nanosleep; older ones with nanosleep.
    if (name_ == "slow")
        return {SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep)};
    return {};
}

void TestAct::AfterPage(const std::function<void()>& flush) const
{
    if (name_ != "slow")
        return;
    flush();
    const long ms = std::stol(path_);
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full second
    // or more.
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    // An interrupted nanosleep writes the time left back into pause, so the wait resumes instead
    // of starting over.
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

void TestAct::InSandbox(const FrameWriter& frame)
{
    if (name_ == "open-file") {
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0 && write(fd, kEscaped, sizeof kEscaped - 1) >= 0)
            close(fd);
    } else if (name_ == "socket") {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0)
            close(fd);
    } else if (name_ == "exec") {
        execl("/bin/true", "true", static_cast<char*>(nullptr));
    } else if (name_ == "write-fd") {
        if (write(fd_, kEscaped, sizeof kEscaped - 1) < 0)
            return;
    } else if (name_ == "signal") {
        kill(getppid(), 0); // asks whether the viewer is there; sends nothing
    } else if (name_ == "ptrace") {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    } else if (name_ == "warn") {
        g_warning("a warning, as libmdb's GLib calls give on odd input");
    } else if (name_ == "loop") {
        for (;;)
            asm volatile("" ::: "memory"); // a loop the compiler may not remove
    } else if (name_ == "allocate") {
        // Takes 16 MiB a turn; g_malloc aborts the process on failure rather than returning null.
        for (;;)
            g_malloc(16 << 20);
    } else if (name_ == "flood") {
        // The table goes first because the rows belong to it; each row is the same single integer
        // for its one column.
        WriteTable(frame);
        std::string row;
        PutInteger(row, 1);
        for (;;)
            frame(char(Frame::Row), row);
    } else if (name_ == "exit-early") {
        WriteTable(frame);
        std::exit(kExitDone);
    }
}
