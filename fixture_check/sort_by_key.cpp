// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/sort_by_key.h"

#include <algorithm>
#include <utility>

// Eleven bits at a time from the lowest, so the counts and the places written to stay in
// the cache; a digit that every key shares takes no pass, so keys that use few of their
// bits (two cell numbers, the places of texts) sort in a few.
void SortByKey(std::vector<std::pair<uint64_t, uint32_t>>& items)
{
    if (items.empty())
        return;
    std::vector<std::pair<uint64_t, uint32_t>> spare(items.size());
    constexpr int Bits = 11;
    std::vector<size_t> count(size_t(1) << Bits);
    for (int shift = 0; shift < 64; shift += Bits) {
        const auto digit = [shift](uint64_t key) { return size_t((key >> shift) & ((1u << Bits) - 1)); };
        const size_t shared = digit(items.front().first);
        if (std::all_of(items.begin(), items.end(), [&](const auto& item) { return digit(item.first) == shared; }))
            continue;
        std::fill(count.begin(), count.end(), 0);
        for (const auto& item : items)
            ++count[digit(item.first)];
        size_t start = 0;
        for (size_t& c : count)
            start += std::exchange(c, start);
        for (const auto& item : items)
            spare[count[digit(item.first)]++] = item;
        items.swap(spare);
    }
}
