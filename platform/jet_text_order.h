// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order Jet gives texts: without regard to case, in every script.
#include <string_view>

// Negative, zero or positive as UTF-8 text a sorts before, with or after b.
int CompareJetText(std::string_view a, std::string_view b);
