// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sorting many items by a whole-number key in passes over them, not by comparisons.
#include <cstdint>
#include <utility>
#include <vector>

// By key, the items of one key in the order they came.
void SortByKey(std::vector<std::pair<uint64_t, uint32_t>>& items);
