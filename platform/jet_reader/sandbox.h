// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seccomp filter the reader helper lives under while libmdb reads the board file.
#include <initializer_list>
#include <vector>

// From here on this process may only compute, manage its memory, write to the given
// descriptors, signal itself and exit: any other system call kills it with SIGSYS. It
// also gains no privileges from any program it could start. Returns false when the
// kernel offers no seccomp filter (said once on standard error; the caller goes on).
// Throws std::runtime_error when the filter cannot be built. testCalls: calls a test act
// needs besides (the slow act's sleep); the helper users run passes none.
bool EnterSandbox(std::initializer_list<int> writableFds, const std::vector<int>& testCalls = {});
