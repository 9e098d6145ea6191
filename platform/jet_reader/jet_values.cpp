// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/jet_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

using namespace reader_protocol;

constexpr size_t kTextBytes = 4096;
constexpr size_t kMemoBytes = size_t(1) << 20;

struct GFree {
    void operator()(char* p) const { g_free(p); }
};
using OwnedText = std::unique_ptr<char, GFree>;

void NeedBytes(const MdbField& field, int size)
{
    if (field.siz < size || field.start < 0 || field.start + size > MDB_PGSIZE)
        throw std::runtime_error("a number field is shorter than its type");
}

// Jet keeps dates as days since 1899-12-30; the fraction is the time of day, counted
// away from that day even for days before it.
std::string DateText(double days)
{
    if (!std::isfinite(days) || days < -700000 || days > 3000000)
        return std::string();
    const double whole = std::trunc(days);
    long long seconds = std::llround(std::fabs(days - whole) * 86400.0);
    // Civil date from days since 1970-01-01 (proleptic Gregorian); Jet's day 0 is 25569
    // days before that.
    long long z = (long long)whole - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
    if (seconds >= 86400)
        seconds = 86399;
    char text[160];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
    return text;
}

std::string HexText(const unsigned char* bytes, int size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(size) * 2);
    for (int i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

} // namespace

ColumnKind KindOfColumn(const MdbColumn& column)
{
    switch (column.col_type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return ColumnKind::Number;
    default:
        return ColumnKind::Text;
    }
}

void PutFieldValue(std::string& out, MdbHandle* mdb, const MdbColumn& column, const MdbField& field)
{
    // A Boolean lives in the null mask: a set bit is true, and Jet's true is -1.
    if (column.col_type == MDB_BOOL) {
        PutInteger(out, field.is_null ? 0 : -1);
        return;
    }
    if (field.is_null) {
        PutNull(out);
        return;
    }
    unsigned char* page = mdb->pg_buf;
    const int start = field.start;
    switch (column.col_type) {
    case MDB_BYTE:
        NeedBytes(field, 1);
        PutInteger(out, mdb_get_byte(page, start));
        return;
    case MDB_INT:
        NeedBytes(field, 2);
        PutInteger(out, int16_t(mdb_get_int16(page, start)));
        return;
    case MDB_LONGINT:
        NeedBytes(field, 4);
        PutInteger(out, int32_t(mdb_get_int32(page, start)));
        return;
    case MDB_FLOAT:
        NeedBytes(field, 4);
        PutDouble(out, double(mdb_get_single(page, start)));
        return;
    case MDB_DOUBLE:
        NeedBytes(field, 8);
        PutDouble(out, mdb_get_double(page, start));
        return;
    case MDB_MONEY: {
        NeedBytes(field, 8);
        const uint64_t low = uint32_t(mdb_get_int32(page, start));
        const uint64_t high = uint32_t(mdb_get_int32(page, start + 4));
        PutDouble(out, double(int64_t(low | (high << 32))) / 10000.0);
        return;
    }
    case MDB_NUMERIC: {
        NeedBytes(field, 17);
        OwnedText text(mdb_numeric_to_string(mdb, start, column.col_scale, column.col_prec));
        PutDouble(out, text ? std::strtod(text.get(), nullptr) : 0.0);
        return;
    }
    case MDB_DATETIME:
        NeedBytes(field, 8);
        PutTextValue(out, DateText(mdb_get_double(page, start)));
        return;
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: {
        if (column.col_type == MDB_REPID)
            NeedBytes(field, 16);
        // libmdb allocates this much for every text it converts: enough for 255
        // characters of Text, a megabyte for a memo. A Text field's UTF-8 takes at most
        // three bytes for each of its own (three for a UCS-2 pair, two for a compressed
        // byte), so a shorter field gets only that much and never loses a byte: a block
        // that small comes from malloc's cache, where 4 KiB would not.
        size_t bindBytes = column.col_type == MDB_MEMO ? kMemoBytes : kTextBytes;
        if (column.col_type == MDB_TEXT)
            bindBytes = std::min(bindBytes, 3 * size_t(std::max(field.siz, 0)) + 1);
        mdb_set_bind_size(mdb, bindBytes);
        OwnedText text(mdb_col_to_string(mdb, page, start, column.col_type, field.siz));
        PutValidTextValue(out, text ? std::string_view(text.get()) : std::string_view());
        return;
    }
    case MDB_BINARY:
        NeedBytes(field, field.siz);
        PutTextValue(out, HexText(page + start, field.siz));
        return;
    default:
        // OLE objects and types this viewer never reads.
        PutNull(out);
        return;
    }
}

void AppendValidUtf8(std::string& out, std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, nearly every text of a board, go over whole.
        size_t ascii = i;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
            ++ascii;
        out.append(bytes.substr(i, ascii - i));
        i = ascii;
        if (i == bytes.size())
            break;
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07;
        }
        bool valid = length != 0 && i + length <= bytes.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        static const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid)
            valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
}

std::string ValidUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    AppendValidUtf8(out, bytes);
    return out;
}

void PutValidTextValue(std::string& out, std::string_view bytes)
{
    out.push_back(char(ValueTag::Text));
    const size_t lengthAt = out.size();
    PutU32(out, 0);
    AppendValidUtf8(out, bytes);
    const auto length = uint32_t(out.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        out[lengthAt + size_t(i)] = char((length >> (8 * i)) & 0xff);
}
