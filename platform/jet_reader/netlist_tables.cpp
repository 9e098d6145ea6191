// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_reader/netlist_tables.h"

#include "platform/jet_reader/jet_values.h"
#include "platform/reader_protocol.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <strings.h>

namespace {

using namespace reader_protocol;

// The cast matters: isdigit is defined only for EOF and unsigned char values, and a stray byte
// above 127 is negative where char is signed.
bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Strips spaces and tabs only. The result is a view into the same text, not a copy, so it must not
// outlive the mapped file or string behind it.
std::string_view Trimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Columns `from` to `to` (counted from 1, both included) of a fixed-column line, trimmed.
std::string_view Columns(std::string_view line, size_t from, size_t to)
{
    // substr throws when it starts past the end, so a line too short for the field gives an empty
    // one. A line that ends inside the field gives what is there.
    if (line.size() < from)
        return {};
    return Trimmed(line.substr(from - 1, to - from + 1));
}

// The message reaches the viewer: main catches the exception and sends it as the text of a Damaged
// failure.
[[noreturn]] void Refuse(size_t line, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// A pad or hole: a 317, 327 or 367 record.
struct Record {
    size_t line = 0;
    int type = 0;
    std::string net, part, pin;
    int access = -1; // the two digits after the first A, -1 without them
    // Raw counts in the file's own unit; ParseNetlist divides them once the whole file has been
    // read.
    int64_t x = 0, y = 0;
};

// The number after the first `letter` that carries a sign, in the fields after column 32.
int64_t SignedField(std::string_view fields, char letter, size_t line, const Record& record)
{
    for (size_t at = fields.find(letter); at != std::string_view::npos; at = fields.find(letter, at + 1)) {
        // A letter without a sign after it belongs to something else, so the search goes on to the
        // next one. In "A01X+001200Y-000350", 'Y' gives -350.
        if (at + 1 >= fields.size() || (fields[at + 1] != '+' && fields[at + 1] != '-'))
            continue;
        const bool negative = fields[at + 1] == '-';
        size_t end = at + 2;
        int64_t value = 0;
        while (end < fields.size() && IsDigit(fields[end])) {
            // end - at - 2 is the number of digits taken so far, so a sixteenth digit is refused.
            // That keeps value below 10^15, where it can neither overflow nor lose digits when it
            // becomes a double.
            if (end - at - 2 >= 15)
                Refuse(line, "a " + std::to_string(record.type) + " record's place has too many digits");
            value = value * 10 + (fields[end] - '0');
            ++end;
        }
        if (end == at + 2)
            Refuse(line, "a " + std::to_string(record.type) + " record's place has no digits");
        return negative ? -value : value;
    }
    Refuse(line, "a " + std::to_string(record.type) + " record has no place");
}

// Names come from fixed columns, access and place from their letters. Throws when X or Y is
// missing or malformed, so every record that is returned has a place.
Record ReadRecord(std::string_view text, size_t line, int type)
{
    Record r;
    r.line = line;
    // Set before the SignedField calls below, whose messages quote the type.
    r.type = type;
    r.net = std::string(Columns(text, 4, 17));
    r.part = std::string(Columns(text, 21, 26));
    r.pin = std::string(Columns(text, 28, 31));
    // Tools differ by a column here: the fields are found by their letters.
    const std::string_view fields = text.size() > 32 ? text.substr(32) : std::string_view();
    // Only the first A is tried: "A01" gives 1, while an A without two digits after it leaves
    // access at -1.
    if (const size_t a = fields.find('A'); a != std::string_view::npos && a + 2 < fields.size() &&
                                           IsDigit(fields[a + 1]) && IsDigit(fields[a + 2]))
        r.access = (fields[a + 1] - '0') * 10 + (fields[a + 2] - '0');
    r.x = SignedField(fields, 'X', line, r);
    r.y = SignedField(fields, 'Y', line, r);
    return r;
}

// A whole number from 1 to 32767, as a pin field may be.
std::optional<int> PinNumber(std::string_view pin)
{
    // Five digits at most keep stoi from overflowing. "007" gives 7; "A1", "0" and "40000" give no
    // number.
    if (pin.empty() || pin.size() > 5 || !std::all_of(pin.begin(), pin.end(), IsDigit))
        return std::nullopt;
    const int n = std::stoi(std::string(pin));
    if (n < 1 || n > 32767)
        return std::nullopt;
    return n;
}

// Appends the payload of a Table frame: name, column count, then a kind byte and a name for each
// column. The rows that follow must put their values in this same order.
void PutColumns(std::string& payload, const char* table,
                const std::vector<std::pair<ColumnKind, const char*>>& columns)
{
    PutText(payload, table);
    PutU32(payload, uint32_t(columns.size()));
    for (const auto& [kind, name] : columns) {
        payload.push_back(char(kind));
        PutText(payload, name);
    }
}

} // namespace

// Works in two steps. The lines are first gathered into records, long names and a unit; only after
// 999 are the outline and pins made, because a unit, a long name, the largest access or a held pin
// number may come later in the file than a record that depends on it.
NetlistBoard ParseNetlist(std::string_view text)
{
    NetlistBoard board;
    std::vector<Record> records;
    std::map<std::string, std::string, std::less<>> longNames;
    std::optional<size_t> unitsLine;
    bool ended = false;
    size_t line = 0;
    for (size_t start = 0; start < text.size() && !ended;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        // The blank test comes first, so row[0] exists from here on. The row itself is not
        // trimmed: a record indented by spaces is refused below.
        if (Trimmed(row).empty() || row[0] == 'C')
            continue;
        if (row[0] == 'P') {
            // "P  UNITS CUST 0" splits into the key "UNITS" and the value "CUST 0".
            std::string_view rest = Trimmed(row.substr(1));
            const std::string_view key = rest.substr(0, rest.find_first_of(" \t"));
            const std::string_view value = Trimmed(rest.substr(key.size()));
            if (key == "UNITS") {
                std::string units(value);
                // Collapses runs of spaces, so "CUST   0" matches "CUST 0".
                units.erase(std::unique(units.begin(), units.end(),
                                        [](char a, char b) { return a == ' ' && b == ' '; }),
                            units.end());
                // The unit holds for the whole file, records above this line included. The last
                // UNITS line wins, and without one the board is in inches.
                if (units == "CUST 0" || units == "CUST 2")
                    board.millimetres = false;
                else if (units == "SI" || units == "CUST 1")
                    board.millimetres = true;
                else
                    Refuse(line, "units \"" + units + "\" are not known");
                unitsLine = line;
            } else if (key.size() > 5 && key.substr(0, 5) == "NNAME") {
                // Stored under the whole key, such as "NNAME1", which is what a record's net field
                // is looked up by. A repeated key replaces the earlier name.
                longNames[std::string(key)] = std::string(value);
            }
            continue;
        }
        if (row.size() < 3 || !IsDigit(row[0]) || !IsDigit(row[1]) || !IsDigit(row[2]))
            Refuse(line, "it is no netlist record");
        const int type = (row[0] - '0') * 100 + (row[1] - '0') * 10 + (row[2] - '0');
        // Reading stops at 999, whatever follows it. Other three-digit types are passed over
        // without an error.
        if (type == 999)
            ended = true;
        else if (type == 317 || type == 327 || type == 367)
            records.push_back(ReadRecord(row, line, type));
    }
    // Catches a file that was cut short, which would otherwise open as a board with pads missing.
    if (!ended)
        Refuse(line, "the netlist does not end with 999");

    // Counts of 0.0001 inch, or of 0.001 mm.
    const double unit = board.millimetres ? 1000.0 : 10000.0;
    int largestAccess = -1;
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        largestAccess = std::max(largestAccess, r.access);
        // The first record seeds the box; starting from zero would stretch it to the origin.
        x0 = i ? std::min(x0, r.x) : r.x;
        x1 = i ? std::max(x1, r.x) : r.x;
        y0 = i ? std::min(y0, r.y) : r.y;
        y1 = i ? std::max(y1, r.y) : r.y;
    }
    if (!records.empty())
        board.outline = {{x0 / unit, y0 / unit}, {x1 / unit, y0 / unit}, {x1 / unit, y1 / unit},
                         {x0 / unit, y1 / unit}, {x0 / unit, y0 / unit}};

    // Records that fail this test still count towards the outline and the largest access.
    const auto isPin = [](const Record& r) { return r.type != 367 && !r.part.empty() && r.part != "VIA"; };
    // A pin named otherwise than by a number takes the smallest number that no other pin
    // of its part holds, so that every pin of a part can be told by its number.
    struct Numbers {
        std::vector<int> held; // the numbers of the part's pins that are named by one, sorted
        size_t passed = 0;     // how many of them lie below `next`
        int next = 1;          // the next number to make up, unless held
    };
    std::map<std::string, Numbers, std::less<>> numbersOfPart;
    // Gathers the numbers of all records before any is made up, so an unnumbered pin cannot take
    // one that a later record holds.
    for (const Record& r : records)
        if (isPin(r))
            if (const std::optional<int> number = PinNumber(r.pin))
                numbersOfPart[r.part].held.push_back(*number);
    for (auto& [part, numbers] : numbersOfPart)
        std::sort(numbers.held.begin(), numbers.held.end());
    // With 1, 2 and 5 held, successive calls give 3, 4 and 6. Both `next` and `passed` only move
    // forward, which is why `held` must be sorted; the inner loop also steps over duplicates.
    const auto madeUp = [](Numbers& numbers) {
        for (;; ++numbers.next) {
            while (numbers.passed < numbers.held.size() && numbers.held[numbers.passed] < numbers.next)
                ++numbers.passed;
            if (numbers.passed == numbers.held.size() || numbers.held[numbers.passed] != numbers.next)
                return numbers.next++;
        }
    };
    for (const Record& r : records) {
        if (!isPin(r))
            continue;
        NetlistPin pin;
        pin.x = r.x / unit;
        pin.y = r.y / unit;
        const std::optional<int> number = PinNumber(r.pin);
        // A part without numbered pins gets a fresh entry here and counts from 1. Pins that share
        // a number in the file keep it.
        pin.pin = number ? *number : madeUp(numbersOfPart[r.part]);
        // The bottom is the highest access seen in the file, if above 1. With a highest of 4,
        // access 4 gives 2, while access 2 and a missing access (-1) give 3.
        pin.layer = r.access == 0 ? 0 : r.access == 1 ? 1 : (r.access == largestAccess && r.access > 1) ? 2 : 3;
        pin.name = r.pin;
        pin.part = r.part;
        // "N/C" leaves the net empty; a name without a long form is kept as it stands.
        if (r.net != "N/C") {
            const auto longName = longNames.find(r.net);
            pin.net = longName != longNames.end() ? longName->second : r.net;
        }
        board.pins.push_back(std::move(pin));
    }
    return board;
}

// A table named twice is written twice, and a name other than these three adds no frame.
void WriteNetlistFrames(const NetlistBoard& board, const std::vector<std::string>& tables, const FrameWriter& frame)
{
    std::string unit;
    PutText(unit, board.millimetres ? "mm" : "inch");
    frame(char(Frame::Unit), unit);
    for (const std::string& table : tables) {
        std::string payload;
        if (strcasecmp(table.c_str(), "layout") == 0) {
            PutColumns(payload, "layout", {{ColumnKind::Number, "x"}, {ColumnKind::Number, "y"}, {ColumnKind::Number, "r"}});
            frame(char(Frame::Table), payload);
            for (const auto& [x, y] : board.outline) {
                // Drops the Table payload, or the row before, from the reused buffer.
                payload.clear();
                PutDouble(payload, x);
                PutDouble(payload, y);
                // The netlist gives no value for r, but the row must still fill all three columns.
                PutDouble(payload, 0);
                frame(char(Frame::Row), payload);
            }
        } else if (strcasecmp(table.c_str(), "pin") == 0) {
            PutColumns(payload, "pin",
                       {{ColumnKind::Number, "X"}, {ColumnKind::Number, "Y"}, {ColumnKind::Number, "Pin"},
                        {ColumnKind::Number, "Layer"}, {ColumnKind::Text, "Name"}, {ColumnKind::Text, "Net"},
                        {ColumnKind::Text, "Part"}, {ColumnKind::Text, "tb"}});
            frame(char(Frame::Table), payload);
            for (const NetlistPin& pin : board.pins) {
                payload.clear();
                PutDouble(payload, pin.x);
                PutDouble(payload, pin.y);
                PutInteger(payload, pin.pin);
                PutInteger(payload, pin.layer);
                // The viewer takes only valid text; a file's stray bytes become U+FFFD.
                PutTextValue(payload, ValidUtf8(pin.name));
                PutTextValue(payload, ValidUtf8(pin.net));
                PutTextValue(payload, ValidUtf8(pin.part));
                // Only layer 2 is marked "(B)"; pads on both sides and on inner layers go out as
                // "(T)", like those on top.
                PutTextValue(payload, pin.layer == 2 ? "(B)" : "(T)");
                frame(char(Frame::Row), payload);
            }
        } else if (strcasecmp(table.c_str(), "Nail") == 0) {
            // A netlist has no fixture: the table is there, with no rows.
            PutColumns(payload, "Nail",
                       {{ColumnKind::Number, "X"}, {ColumnKind::Number, "Y"}, {ColumnKind::Text, "Nail"},
                        {ColumnKind::Text, "Type"}, {ColumnKind::Text, "Grid"}, {ColumnKind::Text, "NetName"},
                        {ColumnKind::Text, "tb"}});
            frame(char(Frame::Table), payload);
        }
    }
}
