// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/sandbox.h"

#include <seccomp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

struct FilterFree {
    void operator()(void* filter) const { seccomp_release(filter); }
};

void Allow(scmp_filter_ctx filter, int call, std::initializer_list<scmp_arg_cmp> conditions = {})
{
    const int rc = seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, unsigned(conditions.size()),
                                          conditions.size() ? conditions.begin() : nullptr);
    if (rc != 0)
        throw std::runtime_error("cannot allow system call " + std::to_string(call) + ": " +
                                 std::strerror(-rc));
}

} // namespace

bool EnterSandbox(std::initializer_list<int> writableFds, const std::vector<int>& testCalls)
{
    // Whatever else happens, nothing started from here gains privileges.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        throw std::runtime_error(std::string("cannot drop new privileges: ") + std::strerror(errno));

    // Killing the whole process takes Linux 4.14; before that, the thread, which here is
    // all of it.
    std::unique_ptr<void, FilterFree> filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
    if (!filter)
        filter.reset(seccomp_init(SCMP_ACT_KILL));
    if (!filter)
        throw std::runtime_error("cannot build the system-call filter");
    scmp_filter_ctx f = filter.get();
    // The reader has one thread; should a library have started another, it comes under the
    // filter too, where the kernel can do that.
    seccomp_attr_set(f, SCMP_FLTATR_CTL_TSYNC, 1);

    // The allowed calls. A trace of the reader on the demo, large and huge boards and on
    // real Access files shows only write, brk, mmap, munmap and exit_group once the filter
    // is on: the board file is mapped beforehand and libmdb reads it from memory, so no
    // call here touches a file. The others serve paths those reads do not take.
    //
    // Output: the frames on their pipe, libmdb's chatter and our notes on the error stream.
    for (const int fd : writableFds)
        Allow(f, SCMP_SYS(write), {SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(fd))});
    // Memory: the heap, large blocks mapped, grown (a realloc) and given back, and never a
    // mapping that is or becomes code, so an overflow cannot make itself executable.
    const scmp_arg_cmp noExec = SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    Allow(f, SCMP_SYS(brk));
    Allow(f, SCMP_SYS(mmap), {noExec});
    Allow(f, SCMP_SYS(mprotect), {noExec});
    Allow(f, SCMP_SYS(munmap));
    Allow(f, SCMP_SYS(mremap));
    Allow(f, SCMP_SYS(madvise));
    // Ending: normally, or by abort() (GLib's, on a fatal error), which blocks signals and
    // signals this process itself, no other.
    Allow(f, SCMP_SYS(exit_group));
    Allow(f, SCMP_SYS(exit));
    Allow(f, SCMP_SYS(rt_sigreturn));
    Allow(f, SCMP_SYS(rt_sigprocmask));
    Allow(f, SCMP_SYS(getpid));
    Allow(f, SCMP_SYS(gettid));
    Allow(f, SCMP_SYS(tgkill), {SCMP_A0(SCMP_CMP_EQ, scmp_datum_t(getpid()))});
    for (const int call : testCalls)
        Allow(f, call);
#if defined(__SANITIZE_ADDRESS__)
    // Sanitizer builds (tests only): a report reads this process's map and the debug
    // information of its libraries, the runtime returns freed memory and drops its signal
    // stack on exit. Opening stays read-only.
    constexpr scmp_datum_t writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    Allow(f, SCMP_SYS(open), {SCMP_A1(SCMP_CMP_MASKED_EQ, writing, 0)});
    Allow(f, SCMP_SYS(openat), {SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0)});
    for (const int call :
         {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fcntl),
          SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(readlink), SCMP_SYS(futex), SCMP_SYS(sigaltstack)})
        Allow(f, call);
    Allow(f, SCMP_SYS(ioctl), {SCMP_A1(SCMP_CMP_EQ, TCGETS)});
#endif

    const int rc = seccomp_load(f);
    if (rc == 0)
        return true;
    // A kernel built without seccomp filters, or a container that keeps them to itself:
    // reading goes on as before the filter existed.
    std::fprintf(stderr, "quillon-jet-reader: no sandbox, the kernel refuses a seccomp filter (%s)\n",
                 std::strerror(-rc));
    return false;
}
