// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Orders a test build of the helper obeys (--test-act NAME[=PATH]), so the tests of the
// sandbox and of the viewer's limits need no hostile file: each act stands where libmdb
// would start reading. Compiled only into quillon-jet-reader-test, which is never
// installed; the helper users run refuses the option.
//
// Forbidden, each must end the helper by the filter: open-file=PATH (creates PATH),
// socket, exec (/bin/true), write-fd=PATH (to a descriptor opened on PATH before the
// filter), signal (to the viewer), ptrace. Should the call get through, reading goes on.
// Misbehaving, for the viewer's limits: loop, allocate (without end), flood (rows without
// end), exit-early (a table, then exit 0 without the end frame), stall (sleeps forever).
// Harmless: warn (a GLib warning; reading goes on), no-seccomp (the kernel seems to
// offer no seccomp filter; reading goes on without one), slow=MS (reads as usual, but
// sends each page's frames at once and then waits MS milliseconds: a long open).
#include "platform/jet_reader/jet_table_rows.h"

#include <functional>
#include <string>
#include <vector>

class TestAct
{
public:
    // Whether the order names an act (with PATH where it takes one); empty is none.
    static bool Known(const std::string& order);

    explicit TestAct(const std::string& order);
    TestAct(const TestAct&) = delete;
    TestAct& operator=(const TestAct&) = delete;

    // What must happen while files can still be opened.
    void BeforeSandbox();
    // System calls the act makes under the filter, beside the reader's own.
    std::vector<int> SandboxCalls() const;
    // The act itself, with the filter on.
    void InSandbox(const FrameWriter& frame);
    // After each data page read; flush sends what was written so far.
    void AfterPage(const std::function<void()>& flush) const;

private:
    std::string name_;
    std::string path_; // or the slow act's milliseconds
    int fd_ = -1;
};
