// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file is an IPC-D-356 test netlist: its first line that is not blank begins
// with C (a comment), P (a parameter) or three digits (a record). The reader helper reads
// such a file as a board; the viewer asks the same question of the same bytes to know it.
// Plain C++, so the helper needs nothing more.
#include <cctype>
#include <string_view>

inline bool LooksLikeNetlist(std::string_view bytes)
{
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos) {
            // The first line is read from its first column: blanks before a record are no record.
            if (line[0] == 'C' || line[0] == 'P')
                return true;
            return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                   std::isdigit(static_cast<unsigned char>(line[1])) &&
                   std::isdigit(static_cast<unsigned char>(line[2]));
        }
        start = end + 1;
    }
    return false;
}
