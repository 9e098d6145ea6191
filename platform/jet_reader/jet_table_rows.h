#pragma once
// Reads one table's columns and rows in the order Jet gives them.
#include "platform/jet_reader/libmdb.h"
#include <functional>
#include <string>

// Calls frame(type, payload) for the table's Table frame, then once per row for its Row
// frame. Throws std::runtime_error when the table's pages are damaged.
using FrameWriter = std::function<void(char type, const std::string& payload)>;
void WriteTableFrames(MdbTableDef* table, const FrameWriter& frame);
