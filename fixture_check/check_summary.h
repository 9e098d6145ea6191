// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check's findings in words, the same in the window and on the command line.
#include "fixture_check/fixture_check.h"
#include <QString>
#include <QStringList>

// "pitch", "outside", "edge", "other-net", "duplicate-name", "unknown-type": the rules'
// names in JSON and CSV.
QString RuleName(Rule rule);
// "60,000 nails, 7 probe types: 12 findings: 8 pitch, 3 edge, 1 on another net", then
// each rule that stopped at its cap: "; pitch: stopped at 1,000,000"
QString CheckSummaryLine(const CheckBoard& board, const CheckResult& result);
// What a rule's findings are called after their count: "pitch", "off the board", "edge",
// "on another net", "duplicate name(s)", "of unknown type".
QString RuleLabel(Rule rule, int64_t count);
// The rule as a heading: "Pitch", "Off the board", "Edge", "On another net", ...
QString RuleTitle(Rule rule);

// The names of a finding's nails: two for pitch, one for the others.
QStringList FindingNails(const CheckBoard& board, const Finding& finding);
// What else there is to say of a finding: the types of a pair, the nets of a nail and a
// pin, how many hold a name.
QString FindingDetail(const CheckBoard& board, const Finding& finding);
// Whether the rule has a distance and a limit.
bool HasDistance(Rule rule);
// Where the unit came from while the user has not chosen it: "read from the file" or
// "guessed from the board's pins or size"; empty once chosen.
QString UnitRemark(const CheckSettings& settings);
// A length for people, in the unit: "0.0875", "2.54" (ten significant digits at most).
QString LengthText(double length);
