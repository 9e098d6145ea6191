// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for a table read at random, such as the index of a board's texts: in blocks of
// 2 MiB that the system may back with pages of that size, so that a look-up anywhere in a
// table of tens of megabytes finds its page in the processor's table of pages (a miss
// there costs more than the miss in the cache, most of all in a virtual machine). A
// smaller table comes from malloc as any other.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

template <typename T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n)
    {
        constexpr size_t kLargePage = size_t(2) << 20;
        const size_t bytes = n * sizeof(T);
        void* p = bytes < kLargePage
                      ? std::malloc(bytes)
                      : std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
        if (!p)
            throw std::bad_alloc();
        if (bytes >= kLargePage)
            madvise(p, bytes, MADV_HUGEPAGE); // a wish: without it the pages are the usual ones
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }

    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
