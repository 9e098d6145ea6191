// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules one by one, for CheckFixture. Each appends its findings in the order they are
// listed in; those that can find more than one finding a nail keep the first `cap` listed
// and return false when they found more.
#include "fixture_check/fixture_check.h"
#include <array>
#include <cmath>
#include <functional>
#include <limits>

class CellIndex;
// The nails or the pins of the top side and of the bottom side, by their places; each
// with cells at least as wide as the farthest reach the rule asks of it, or none when the
// rule reaches nowhere.
using SideIndexes = std::array<const CellIndex*, 2>;

// The probe size (by nail, in the unit) that all but a few nails keep within: the pitch
// check reaches that far round each nail, and round the few larger ones as far as each
// needs.
double PitchReach(const std::vector<double>& probeSize);
// `nails` reach at least `reach`.
bool CheckPitch(const CheckBoard& board, const std::vector<double>& probeSize, double reach, const SideIndexes& nails,
                size_t cap, std::vector<Finding>& out);
// Off the board, and too near the outline.
void CheckOutline(const CheckBoard& board, double edge, std::vector<Finding>& outside, std::vector<Finding>& near);
// The pins on a net.
bool CheckOtherNet(const CheckBoard& board, double touch, const SideIndexes& pins, size_t cap,
                   std::vector<Finding>& out);
void CheckDuplicateNames(const CheckBoard& board, std::vector<Finding>& out);
// The nails whose type is known in `sized` (by type) are not unknown.
void CheckUnknownTypes(const CheckBoard& board, const std::vector<bool>& sized, std::vector<Finding>& out);

// Findings gathered nail by nail, in the listed order of their nails; a nail's own stay
// in the order they were found in.
void ListInOrder(const CheckBoard& board, const std::vector<Finding>& found, std::vector<Finding>& out);
// Appends the findings of one nail, in their order, to `found`.
using FindForNail = std::function<void(uint32_t nail, std::vector<Finding>& found)>;
// Every nail's findings, listed; when they come to more than `cap`, only the first `cap`
// listed, and false.
bool ListNailByNail(const CheckBoard& board, size_t cap, const FindForNail& find, std::vector<Finding>& out);

// The length of (dx, dy) where it may fall short of `limit`; beyond that, any length
// that does not (the square root is taken only for the few that matter).
inline double Distance(double dx, double dy, double limit)
{
    const double square = dx * dx + dy * dy;
    return square > limit * limit * 1.0001 ? std::numeric_limits<double>::infinity() : std::sqrt(square);
}
