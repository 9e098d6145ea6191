// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/out_of_memory.h"

#include <cstddef>
#include <cstdlib>

namespace {

OutOfMemoryReport report = nullptr;
void* reportContext = nullptr;

[[maybe_unused]] void* Checked(void* data, size_t size)
{
    if (!data && size && report)
        report(reportContext);
    return data;
}

} // namespace

void SetOutOfMemoryReport(OutOfMemoryReport newReport, void* context)
{
    report = newReport;
    reportContext = context;
}

#if !defined(__SANITIZE_ADDRESS__)
// The C library's own allocator under the names every library of this process calls;
// free stays the library's, as the memory is its own.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* data, size_t size) noexcept;

void* malloc(size_t size) noexcept
{
    return Checked(__libc_malloc(size), size);
}
void* calloc(size_t count, size_t size) noexcept
{
    return Checked(__libc_calloc(count, size), count | size);
}
void* realloc(void* data, size_t size) noexcept
{
    return Checked(__libc_realloc(data, size), size);
}
}
#endif
