// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reader streams written by hand, for cases the real helper never sends.
#include "platform/reader_protocol.h"

#include <string>
#include <utility>
#include <vector>

// The length is taken from the array itself, so the magic is copied whole and needs no closing
// zero.
inline std::string Magic()
{
    return std::string(reader_protocol::kMagic, sizeof reader_protocol::kMagic);
}

// Neither the type nor the payload is checked here, so a test can frame an unknown kind or broken
// content.
inline std::string Framed(reader_protocol::Frame type, const std::string& payload)
{
    std::string frame;
    reader_protocol::PutFrame(frame, type, payload);
    return frame;
}

// The column count comes from the vector, so it agrees with the columns that follow; a stream with
// a false count has to put its payload together itself.
inline std::string TableFrame(const std::string& name,
                              const std::vector<std::pair<reader_protocol::ColumnKind, std::string>>& columns)
{
    std::string payload;
    reader_protocol::PutText(payload, name);
    reader_protocol::PutU32(payload, uint32_t(columns.size()));
    for (const auto& [kind, column] : columns) {
        payload.push_back(char(kind));
        reader_protocol::PutText(payload, column);
    }
    return Framed(reader_protocol::Frame::Table, payload);
}

inline std::string EndFrame()
{
    return Framed(reader_protocol::Frame::End, std::string());
}
