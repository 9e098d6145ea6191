// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two orders names are sorted in: code points for scripts, which must get the same
// order on every machine, and the order people count in for the windows.
#include <QStringView>
#include <cstdint>
#include <vector>

// Orders texts by Unicode code point (UTF-16 code units alone put U+10000 and above
// before U+E000..U+FFFF): negative, zero or positive.
int CompareCodePoints(QStringView a, QStringView b);

// C2 before C10, U2.3 before U10.1: runs of digits compare as numbers and the rest
// without regard to case; texts still equal then (U01 and U1, vcc and VCC) go by code
// point, so the order is total and two texts tie only when they are the same.
int CompareNatural(QStringView a, QStringView b);

// The places of `names` sorted by CompareNatural, equal names in their own order: each
// name is read once into a key that compares as a whole, not walked at every comparison.
std::vector<uint32_t> NaturalOrder(const std::vector<QStringView>& names);

enum class NameOrder { CodePoints, Natural };
// The places of `names` in either order, equal names in their own order.
std::vector<uint32_t> SortedNames(const std::vector<QStringView>& names, NameOrder order);
