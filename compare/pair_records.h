// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pairs the records of two boards that share a key (a nail's name, a pin's part and
// name). Within a key, each record of A, in order, takes the first record of B not yet
// taken that stands at the same spot (side or layer, and place in the file); the records
// left are then paired in order, the k-th left of a key on A with the k-th left on B. So
// a record deleted, or two of one name swapped in the file, leaves the others with their
// own partners.
#include <QHash>
#include <QSet>
#include <cstdint>
#include <vector>

// Where a record stands: its side (nails) or layer (pins), and its place as the file
// gives it. Places are compared exactly: the tolerance only says whether a pair moved.
struct Spot {
    int side = 0;
    double x = 0, y = 0;
    bool operator==(const Spot& other) const { return side == other.side && x == other.x && y == other.y; }
};

namespace pair_records {

// Members of a list grouped by key in a table open-addressed by hash, which copies no
// key: a slot holds the first member of its group, the others follow through `next`,
// and `cursor` is the next one to hand out.
class Groups
{
public:
    // `hashes[k]` is the hash of `members[k]`; `same(m, n)` tells two members of one group.
    template <typename Same>
    Groups(const std::vector<uint32_t>& members, const std::vector<size_t>& hashes, Same same)
        : members_(members), next_(members.size(), -1)
    {
        size_t capacity = 16;
        while (capacity < 2 * members.size())
            capacity *= 2;
        mask_ = capacity - 1;
        first_.assign(capacity, -1);
        last_.resize(capacity);
        cursor_.resize(capacity);
        hashes_.resize(capacity);
        for (size_t k = 0; k < members.size(); ++k) {
            const int64_t s = Slot(hashes[k], [&](uint32_t m) { return same(m, members[k]); });
            if (first_[s] < 0) {
                first_[s] = cursor_[s] = int64_t(k);
                hashes_[s] = hashes[k];
            } else {
                next_[size_t(last_[s])] = int64_t(k);
            }
            last_[s] = int64_t(k);
        }
    }

    // Hands out the next member of the group of hash `hash` that `ofGroup(member)` tells,
    // skipping those `free(member)` refuses; -1 when none is left.
    template <typename OfGroup, typename Free> int64_t Take(size_t hash, OfGroup ofGroup, Free free)
    {
        const int64_t s = Slot(hash, ofGroup);
        if (first_[s] < 0)
            return -1;
        int64_t k = cursor_[s];
        while (k >= 0 && !free(members_[size_t(k)]))
            k = next_[size_t(k)];
        if (k < 0) {
            cursor_[s] = -1;
            return -1;
        }
        cursor_[s] = next_[size_t(k)];
        return members_[size_t(k)];
    }

private:
    template <typename OfGroup> int64_t Slot(size_t hash, OfGroup ofGroup) const
    {
        size_t s = hash & mask_;
        while (first_[s] >= 0 && !(hashes_[s] == hash && ofGroup(members_[size_t(first_[s])])))
            s = (s + 1) & mask_;
        return int64_t(s);
    }

    const std::vector<uint32_t>& members_;
    std::vector<int64_t> next_, first_, last_, cursor_;
    std::vector<size_t> hashes_;
    size_t mask_ = 0;
};

} // namespace pair_records

// `keyA(i)`, `keyB(j)` give the key of the i-th record of A and the j-th of B in match
// order, as views of the records' own texts, hashed by `hashOf`; `spotA(i)`, `spotB(j)`
// where they stand. Returns the partner on B of each record of A, or -1.
template <typename KeyA, typename KeyB, typename HashOf, typename SpotA, typename SpotB>
std::vector<int64_t> PairRecords(size_t countA, size_t countB, KeyA keyA, KeyB keyB, HashOf hashOf, SpotA spotA,
                                 SpotB spotB)
{
    using pair_records::Groups;
    std::vector<int64_t> partner(countA, -1);
    std::vector<bool> taken(countB, false);
    // Where both boards list the same keys in the same order, a revision mostly keeps its
    // records in place too: the i-th of A and of B at one spot are partners, unless an
    // earlier record of the key went on to the full pairing below, whose order must hold.
    std::vector<uint32_t> restA, restB;
    QSet<size_t> deferred; // hashes of the keys sent on; a collision only sends more
    size_t same = 0;
    for (; same < countA && same < countB; ++same) {
        const auto key = keyA(same);
        if (!(key == keyB(same)))
            break;
        const bool atSpot = spotA(same) == spotB(same);
        // Most revisions defer nothing: then no key needs hashing here.
        size_t hash = 0;
        if (!atSpot || !deferred.isEmpty())
            hash = hashOf(key);
        if (atSpot && (deferred.isEmpty() || !deferred.contains(hash))) {
            partner[same] = int64_t(same);
            taken[same] = true;
            continue;
        }
        deferred.insert(hash);
        restA.push_back(uint32_t(same));
        restB.push_back(uint32_t(same));
    }
    for (size_t i = same; i < countA; ++i)
        restA.push_back(uint32_t(i));
    for (size_t j = same; j < countB; ++j)
        restB.push_back(uint32_t(j));
    if (restA.empty() || restB.empty())
        return partner;

    std::vector<size_t> keyHashA(restA.size()), keyHashB(restB.size());
    for (size_t k = 0; k < restA.size(); ++k)
        keyHashA[k] = hashOf(keyA(restA[k]));
    for (size_t k = 0; k < restB.size(); ++k)
        keyHashB[k] = hashOf(keyB(restB[k]));
    const auto spotHash = [](size_t keyHash, const Spot& spot) { return qHashMulti(keyHash, spot.side, spot.x, spot.y); };

    // First at the same spot...
    {
        std::vector<size_t> hashes(restB.size());
        for (size_t k = 0; k < restB.size(); ++k)
            hashes[k] = spotHash(keyHashB[k], spotB(restB[k]));
        Groups atSpot(restB, hashes,
                      [&](uint32_t m, uint32_t n) { return keyB(m) == keyB(n) && spotB(m) == spotB(n); });
        for (size_t k = 0; k < restA.size(); ++k) {
            const uint32_t i = restA[k];
            const auto key = keyA(i);
            const Spot spot = spotA(i);
            const int64_t j = atSpot.Take(
                spotHash(keyHashA[k], spot), [&](uint32_t m) { return key == keyB(m) && spot == spotB(m); },
                [](uint32_t) { return true; });
            if (j >= 0) {
                partner[i] = j;
                taken[size_t(j)] = true;
            }
        }
    }
    // ...then the rest of each key in order.
    Groups byKey(restB, keyHashB, [&](uint32_t m, uint32_t n) { return keyB(m) == keyB(n); });
    for (size_t k = 0; k < restA.size(); ++k) {
        const uint32_t i = restA[k];
        if (partner[i] >= 0)
            continue;
        const auto key = keyA(i);
        const int64_t j = byKey.Take(
            keyHashA[k], [&](uint32_t m) { return key == keyB(m); }, [&](uint32_t m) { return !taken[m]; });
        if (j >= 0) {
            partner[i] = j;
            taken[size_t(j)] = true;
        }
    }
    return partner;
}
