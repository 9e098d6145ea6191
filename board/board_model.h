// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one in-memory board: records in seven arrays, the picture's scale and centre,
// colour codes, mark lists, and the pointer and navigator state kept between events.
// Every coordinate is a canvas coordinate in twips, y downwards.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct OutlinePoint {
    double x = 0, y = 0;
    double r = 0;      // as stored in the file, never scaled or moved
    int16_t group = 0; // consecutive points of equal group are joined
};

// What every redraw reads of a record (its place and colour) comes first, so walking an
// array of a million records touches one cache line of each.
struct PinRecord {
    double x = 0, y = 0;
    int16_t colour = 0;
    int16_t layer = 0; // 1 top, 2 bottom, 0 both sides
    int16_t pin = 0;
    QString name{}, part{};
    QString net{};
};

// Two opposite corners; after a turn or rotation either may be the smaller.
struct PartBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t colour = 0;
    QString name{};
};

struct NailRecord {
    double x = 0, y = 0;
    int16_t colour = 0;
    QString nail{}, type{}, grid{}, netName{};
};

// Where a point lies in the board file, in the file's own units, y upwards, as read.
struct FilePlace {
    double x = 0, y = 0;
};

// A part box in the file likewise, its margin in board units, the smaller corner first.
struct FileBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Which arrays a load filled with one default element because their statement returned no
// rows: that element stands for nothing on the board.
struct LoadedEmptyArrays {
    bool TopPins = false, BottomPins = false;
    bool TopParts = false, BottomParts = false;
    bool TopNails = false, BottomNails = false;
};

// What a load decides: the records, and the board's size, centre and scale. A load builds
// them apart and hands them into the model whole.
struct BoardContents {
    std::vector<OutlinePoint> Outline;
    std::vector<PinRecord> TopPins, BottomPins;
    std::vector<PartBox> TopParts, BottomParts;
    std::vector<NailRecord> TopNails, BottomNails;
    LoadedEmptyArrays LoadedEmpty{};
    // The places the file gives the points of the arrays of the same names, element for
    // element: the view commands move the records, these stay. What compares or checks
    // boards measures here, free of the rounding of the picture.
    std::vector<FilePlace> OutlineInFile;
    std::vector<FilePlace> TopPinsInFile, BottomPinsInFile;
    std::vector<FilePlace> TopNailsInFile, BottomNailsInFile;
    std::vector<FileBox> TopPartsInFile, BottomPartsInFile;

    int32_t BoardScale = 250;
    // The picture's own scale over BoardScale: 1 at a load, then moved by the rounding of
    // each zoom, so that BoardScale x ScaleRounding is the exact twips per board unit shown.
    double ScaleRounding = 1;
    // How far a zoom may always come back down, in twips per board unit: the fitted view of
    // the last load or rotation (0.9 of the whole scale that fills the canvas), or the
    // load's own rounded view where that is smaller. It matters only at 30 or less.
    double ZoomFloor = 250;
    double BoardWidth = 0, BoardHeight = 0;
    double CentreX = 0, CentreY = 0;
    double SpanX = 0, SpanY = 0;
    // The unit the file states its places in: "inch", "mm" or "mil"; empty when the file
    // does not say (a board file never does).
    QString FileUnit;
};

// A fresh model holds the values the main window sets when it is created.
struct BoardModel : BoardContents {
    bool ShowingTop = false;
    int16_t MarkerDivisor = 130;
    float PartMargin = 1.1f;
    int32_t FindSpan = 4000;
    bool RotationFlag = false;

    int16_t PinColour = 7;
    int16_t NetMarkColour = 10;
    int16_t PartColour = 8;
    int16_t PartMarkColour = 10;
    std::array<int16_t, 4> MarkColours{12, 11, 10, 13};

    QString TopPinMarks, BottomPinMarks;
    QString TopPartMarks, BottomPartMarks;
    QString TopNailMarks, BottomNailMarks;

    QString CommandLinePath;

    // Pointer state between events. The pictures (press image, navigator image) and the
    // net list window are GUI objects and live in the Viewer beside the model.
    float PointerX = 0, PointerY = 0;
    float PressX = 0, PressY = 0;
    int16_t PressButton = 0;
    bool RubberBandDrawn = false;
    bool AfterDoubleClick = false;

    bool NavigatorImageSide = false;
    bool NavigatorStale = false;
};

// A pin as people name it: its part, ".", its name ("U7.3").
QString PinLabel(const PinRecord& pin);

// Empties the six mark lists; colour codes stay as they are.
void ClearMarkLists(BoardModel& model);
