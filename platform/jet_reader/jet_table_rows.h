// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads one table's columns and rows in the order Jet gives them.
#include "platform/jet_reader/libmdb.h"
#include <cstdint>
#include <functional>
#include <string>

// Calls frame(type, payload) for the table's Table frame, then once per row for its Row
// frame, and onPage after each data page. Throws std::runtime_error when the table's
// pages are damaged.
using FrameWriter = std::function<void(char type, const std::string& payload)>;
void WriteTableFrames(MdbTableDef* table, const FrameWriter& frame, const std::function<void()>& onPage = {});

// The pages the table's usage map lists below filePages: the pages a scan of it visits,
// near enough to tell how far a read has come. Without a map libmdb reads the whole
// file, and the count is filePages.
uint32_t CountDataPages(MdbTableDef* table, uint32_t filePages);
