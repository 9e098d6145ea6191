// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The floor for our reader: every row of the three board tables fetched by libmdb with
// its own bound buffers, nothing converted or kept.
#include <string>

// The number of rows fetched; throws std::runtime_error when the file cannot be read.
long FetchAllRowsWithLibmdb(const std::string& path);
