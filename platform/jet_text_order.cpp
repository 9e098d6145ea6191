// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jet_text_order.h"

#include <QString>

#include <algorithm>

namespace {

// Not std::tolower: the user's locale must not change the order.
int AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

} // namespace

// ASCII pairs take the quick road; both roads order ASCII the same way, so the order
// stays one order.
int CompareJetText(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            const QString left = QString::fromUtf8(a.data(), qsizetype(a.size()));
            const QString right = QString::fromUtf8(b.data(), qsizetype(b.size()));
            const int order = left.compare(right, Qt::CaseInsensitive);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
        const int la = AsciiLower(ca);
        const int lb = AsciiLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // The longer text goes on; if it goes on beyond ASCII, only the full compare knows.
    const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        const QString left = QString::fromUtf8(a.data(), qsizetype(a.size()));
        const QString right = QString::fromUtf8(b.data(), qsizetype(b.size()));
        const int order = left.compare(right, Qt::CaseInsensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    return a.size() < b.size() ? -1 : 1;
}
