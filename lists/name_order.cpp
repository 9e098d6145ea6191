// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/name_order.h"

#include <QChar>
#include <algorithm>

namespace {

// Walks a text one code point at a time, surrogate pairs joined.
class CodePoints
{
public:
    explicit CodePoints(QStringView text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    char32_t Peek() const
    {
        const QChar c = text_[at_];
        if (c.isHighSurrogate() && at_ + 1 < text_.size() && text_[at_ + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text_[at_ + 1]);
        return c.unicode();
    }
    void Next() { at_ += Peek() > 0xFFFF ? 2 : 1; }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

// ASCII answered here: names are mostly ASCII, and Qt's tables cost a call a letter.
bool IsDigit(char32_t c)
{
    return c < 0x80 ? c >= '0' && c <= '9' : QChar::isDigit(c);
}

int DigitValue(char32_t c)
{
    return c < 0x80 ? int(c - '0') : QChar::digitValue(c);
}

char32_t Folded(char32_t c)
{
    return c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) : QChar::toCaseFolded(c);
}

// Compares the runs of digits at the two walkers as numbers of any length, and leaves
// each walker past its run.
int CompareDigitRuns(CodePoints& x, CodePoints& y)
{
    const auto skipZeros = [](CodePoints& walk) {
        while (!walk.AtEnd() && IsDigit(walk.Peek()) && DigitValue(walk.Peek()) == 0)
            walk.Next();
    };
    skipZeros(x);
    skipZeros(y);
    int first = 0; // the first digit that differs decides between runs of one length
    for (;;) {
        const bool moreX = !x.AtEnd() && IsDigit(x.Peek());
        const bool moreY = !y.AtEnd() && IsDigit(y.Peek());
        if (!moreX || !moreY) {
            const auto rest = [](CodePoints& walk) {
                while (!walk.AtEnd() && IsDigit(walk.Peek()))
                    walk.Next();
            };
            rest(x);
            rest(y);
            return moreX ? 1 : moreY ? -1 : first;
        }
        if (first == 0) {
            const int dx = DigitValue(x.Peek()), dy = DigitValue(y.Peek());
            first = (dx > dy) - (dx < dy);
        }
        x.Next();
        y.Next();
    }
}

// Numbers and case-blind text only: zero for texts that differ in case or leading zeros.
int CompareLoosely(QStringView a, QStringView b)
{
    CodePoints x(a), y(b);
    while (!x.AtEnd() && !y.AtEnd()) {
        const char32_t cx = x.Peek(), cy = y.Peek();
        if (IsDigit(cx) && IsDigit(cy)) {
            if (const int c = CompareDigitRuns(x, y))
                return c;
            continue;
        }
        const char32_t fx = Folded(cx), fy = Folded(cy);
        if (fx != fy)
            return fx < fy ? -1 : 1;
        x.Next();
        y.Next();
    }
    return x.AtEnd() ? (y.AtEnd() ? 0 : -1) : 1;
}

} // namespace

int CompareCodePoints(QStringView a, QStringView b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end())
        return ib == b.end() ? 0 : -1;
    if (ib == b.end())
        return 1;
    // Surrogates move above U+E000..U+FFFF, which move down to make room.
    const auto order = [](QChar c) {
        const int u = c.unicode();
        return u < 0xD800 ? u : u < 0xE000 ? u + 0x2000 : u - 0x800;
    };
    return order(*ia) < order(*ib) ? -1 : 1;
}

int CompareNatural(QStringView a, QStringView b)
{
    if (const int c = CompareLoosely(a, b))
        return c;
    return CompareCodePoints(a, b);
}
