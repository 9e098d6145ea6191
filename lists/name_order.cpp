// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/name_order.h"

#include <QChar>
#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>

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

// A name as a key whose plain order is CompareLoosely's: each letter folded, each run of
// digits as a mark, its length without leading zeros and its digits. The mark is '0', which
// stands where any ASCII digit would against the letters; a digit of another script would
// not, and such a name has no key.
bool AppendKey(QStringView name, std::u32string& key)
{
    CodePoints walk(name);
    while (!walk.AtEnd()) {
        const char32_t c = walk.Peek();
        if (!IsDigit(c)) {
            key.push_back(Folded(c));
            walk.Next();
            continue;
        }
        const size_t mark = key.size();
        key.push_back(U'0');
        key.push_back(0);
        for (; !walk.AtEnd() && IsDigit(walk.Peek()); walk.Next()) {
            if (walk.Peek() >= 0x80)
                return false;
            if (walk.Peek() != U'0' || key.size() > mark + 2)
                key.push_back(walk.Peek());
        }
        key[mark + 1] = char32_t(key.size() - mark - 2);
    }
    return true;
}

} // namespace

namespace {

// A UTF-16 code unit as it orders by code point: surrogates move above U+E000..U+FFFF,
// which move down to make room.
int UnitOrder(QChar c)
{
    const int u = c.unicode();
    return u < 0xD800 ? u : u < 0xE000 ? u + 0x2000 : u - 0x800;
}

// The first eight code units of a name, each as it orders, packed high to low: most names
// are told apart by two integers, and only names equal that far are compared whole.
struct CodePointKey {
    uint64_t high = 0, low = 0;
    uint32_t index = 0;
};

CodePointKey CodePointKeyOf(QStringView name, uint32_t index)
{
    CodePointKey key{0, 0, index};
    const qsizetype n = std::min<qsizetype>(name.size(), 8);
    for (qsizetype i = 0; i < n; ++i)
        (i < 4 ? key.high : key.low) |= uint64_t(UnitOrder(name[i])) << (48 - 16 * (i % 4));
    return key;
}

} // namespace

int CompareCodePoints(QStringView a, QStringView b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end())
        return ib == b.end() ? 0 : -1;
    if (ib == b.end())
        return 1;
    return UnitOrder(*ia) < UnitOrder(*ib) ? -1 : 1;
}

int CompareNatural(QStringView a, QStringView b)
{
    if (const int c = CompareLoosely(a, b))
        return c;
    return CompareCodePoints(a, b);
}

std::vector<uint32_t> NaturalOrder(const std::vector<QStringView>& names)
{
    std::vector<uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), 0u);
    std::u32string keys;
    std::vector<size_t> starts{0};
    starts.reserve(names.size() + 1);
    bool keyed = true;
    for (const QStringView name : names) {
        keyed = keyed && AppendKey(name, keys);
        starts.push_back(keys.size());
    }
    if (!keyed) {
        std::stable_sort(order.begin(), order.end(),
                         [&names](uint32_t a, uint32_t b) { return CompareNatural(names[a], names[b]) < 0; });
        return order;
    }
    const auto key = [&](uint32_t k) { return std::u32string_view(keys).substr(starts[k], starts[k + 1] - starts[k]); };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (const int c = key(a).compare(key(b)))
            return c < 0;
        if (const int c = CompareCodePoints(names[a], names[b]))
            return c < 0;
        return a < b;
    });
    return order;
}

std::vector<uint32_t> SortedNames(const std::vector<QStringView>& names, NameOrder order)
{
    if (order == NameOrder::Natural)
        return NaturalOrder(names);
    std::vector<CodePointKey> keys(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        keys[i] = CodePointKeyOf(names[i], uint32_t(i));
    std::sort(keys.begin(), keys.end(), [&names](const CodePointKey& a, const CodePointKey& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int c = CompareCodePoints(names[a.index], names[b.index]);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<uint32_t> sorted(names.size());
    for (size_t i = 0; i < keys.size(); ++i)
        sorted[i] = keys[i].index;
    return sorted;
}
