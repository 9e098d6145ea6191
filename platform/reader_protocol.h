// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte stream the reader helper writes on its standard output and the database
// layer reads back. Plain C++ so the helper needs nothing but libmdb.
//
// stream := magic frame*      (the last frame is End or Failure)
// frame  := type:u8 length:u32 payload[length]
// Table   payload: name:str columnCount:u32 (kind:u8 name:str){columnCount}
// Row     payload: value{columnCount of the current table}
// Pages   payload: read:u32 total:u32  (data pages of the asked tables scanned so far, of
//                  all they list; anywhere between frames, read never falling, read <= total)
// Unit    payload: name:str  (the unit the file states its places in, one of kUnitNames;
//                  at most once, from a file that says it)
// value   := Null | Integer i64 | Double f64 | Text str
// Failure payload: reason:u8 message:str
// str := length:u32 UTF-8 bytes. All integers little-endian.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace reader_protocol {

inline constexpr char kMagic[4] = {'Q', 'J', 'R', '1'};

enum class Frame : uint8_t { Table = 'T', Row = 'R', Pages = 'P', Unit = 'U', End = 'Z', Failure = 'X' };
enum class ColumnKind : uint8_t { Number = 1, Text = 2 };
inline constexpr std::string_view kUnitNames[] = {"inch", "mm", "mil"};
enum class ValueTag : uint8_t { Null = 0, Integer = 1, Double = 2, Text = 3 };
// The helper's exit codes: anything else means it did not end on its own terms.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 3; // after a Failure frame

// Why the helper gave up, when it knows.
enum class Reason : uint8_t { Damaged = 1, Missing = 2, Permission = 3, Usage = 4, TooLarge = 5 };

// A limit in the words both sides use for it: "100 bytes", "64 KiB", "256 MiB", "4 GiB".
inline std::string SizeText(uint64_t bytes)
{
    for (const auto& [shift, unit] : {std::pair{30, " GiB"}, std::pair{20, " MiB"}, std::pair{10, " KiB"}}) {
        if (bytes >= (uint64_t(1) << shift) && bytes % (uint64_t(1) << shift) == 0)
            return std::to_string(bytes >> shift) + unit;
    }
    return std::to_string(bytes) + " bytes";
}

// One append per field: the helper writes a few million of them for a large board.
inline void PutU32(std::string& out, uint32_t v)
{
    char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((v >> (8 * i)) & 0xff);
    out.append(bytes, sizeof bytes);
}

inline void PutU64(std::string& out, uint64_t v)
{
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((v >> (8 * i)) & 0xff);
    out.append(bytes, sizeof bytes);
}

inline void PutText(std::string& out, std::string_view s)
{
    PutU32(out, uint32_t(s.size()));
    out.append(s);
}

inline void PutNull(std::string& out)
{
    out.push_back(char(ValueTag::Null));
}

inline void PutInteger(std::string& out, int64_t v)
{
    out.push_back(char(ValueTag::Integer));
    PutU64(out, uint64_t(v));
}

inline void PutDouble(std::string& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(char(ValueTag::Double));
    PutU64(out, bits);
}

inline void PutTextValue(std::string& out, std::string_view s)
{
    out.push_back(char(ValueTag::Text));
    PutText(out, s);
}

// Wraps a payload into a frame.
inline void PutFrame(std::string& out, Frame type, std::string_view payload)
{
    out.push_back(char(type));
    PutU32(out, uint32_t(payload.size()));
    out.append(payload);
}

} // namespace reader_protocol
