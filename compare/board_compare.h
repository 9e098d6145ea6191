// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What changed from one board to another: nails and pins added, removed and changed,
// parts added and removed, nets the fixture reaches on one and not the other. Worked out
// on the places the files give, in each file's own units (taken to be the same unit).
// QtCore only, so quillon-inspect reports what the Compare window shows.
#include "board/board_model.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A nail of TopNails or BottomNails, or a pin of TopPins or BottomPins, by where the model
// keeps it.
struct RecordRef {
    bool top = true;
    uint32_t index = 0;
};

// The differences of a matched pair, as bits, in the order they are named.
enum Change : uint8_t {
    Moved = 1,
    Side = 2,  // nails: top or bottom
    Layer = 4, // pins: 0, 1 or 2
    Net = 8,
    Type = 16,
    Grid = 32,
};
// "moved", "side", "layer", "net", "type", "grid": the ones set, in that order.
QStringList ChangeNames(uint8_t changes);

struct ChangedRecord {
    RecordRef a, b;
    uint8_t changes = 0;
    double distance = 0; // between the two places, in board units
};

struct CompareCoverage {
    double a = 1, b = 1;              // as the Lists window computes them
    QString figureA, figureB;         // and shows them, "93.4 %"
    QStringList lostNets, gainedNets; // code-point order
};

struct BoardDifferences {
    double tolerance = 0;
    // Added ones are on board B, removed ones on A; every list in code-point order of the
    // names, records of one name in the order they were matched.
    std::vector<RecordRef> nailsAdded, nailsRemoved;
    std::vector<ChangedRecord> nailsChanged;
    std::vector<RecordRef> pinsAdded, pinsRemoved;
    std::vector<ChangedRecord> pinsChanged;
    QStringList partsAdded, partsRemoved;
    CompareCoverage coverage;
    // What the user should know before trusting the rest: the boards' units differ.
    QStringList warnings;
    // Nothing added, removed or changed; warnings aside.
    bool Empty() const;
};

// Nails are matched by name, in order: top array first, then bottom, each in array order.
// Within a name, a nail of A takes first the nail of B on the same side at the very same
// place in the file; the nails of the name left are then matched the k-th on A with the
// k-th on B. Pins are matched by part "." name the same way, their layer standing for the
// side, in the order of the pin table: a layer-0 pin, held by both sides' arrays, once. A
// pair is moved when its places lie more than `tolerance` apart.
BoardDifferences CompareBoards(const BoardModel& a, const BoardModel& b, double tolerance);
// The same boards at another tolerance: the warnings, which depend on the boards alone,
// are taken from `before` rather than worked out again.
BoardDifferences CompareAgain(const BoardModel& a, const BoardModel& b, double tolerance,
                              const BoardDifferences& before);

// The pins of a board in the order of the pin table, each once. The sides' arrays keep
// that order and share the layer-0 pins; between two of those the table's order of a
// top-only and a bottom-only pin is not kept, and top-only pins are taken first.
std::vector<RecordRef> PinsInTableOrder(const BoardContents& board);

const NailRecord& NailOf(const BoardContents& board, RecordRef ref);
const PinRecord& PinOf(const BoardContents& board, RecordRef ref);
const FilePlace& NailPlace(const BoardContents& board, RecordRef ref);
const FilePlace& PinPlace(const BoardContents& board, RecordRef ref);
