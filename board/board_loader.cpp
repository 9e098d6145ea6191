// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_loader.h"
#include "board/board_conversions.h"
#include "board/board_statements.h"
#include "board/quick_statements.h"
#include "board/row_reader.h"
#include "platform/board_database.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

const RowSource OutlineExtentsSource{QStringLiteral("layout"), QStringLiteral("outline extents"), true};
const RowSource PinExtentsSource{QStringLiteral("pin"), QStringLiteral("pin extents"), true};
const RowSource OutlineSource{QStringLiteral("layout"), {}, false};
const RowSource TopPinsSource{QStringLiteral("pin"), QStringLiteral("top-side pins (layer 1 or 0)"), false};
const RowSource BottomPinsSource{QStringLiteral("pin"), QStringLiteral("bottom-side pins (layer 2 or 0)"),
                                 false};
const RowSource TopPartsSource{QStringLiteral("pin"), QStringLiteral("top part boxes (side text '(T)')"),
                               false, true};
const RowSource BottomPartsSource{QStringLiteral("pin"),
                                  QStringLiteral("bottom part boxes (side text '(B)')"), false, true};
const RowSource BottomNailsSource{QStringLiteral("Nail"),
                                  QStringLiteral("bottom-side nails (side text '(B)')"), false};
const RowSource TopNailsSource{QStringLiteral("Nail"), QStringLiteral("top-side nails (side text '(T)')"),
                               false};

const QString NoOutline = QStringLiteral("No fond the out line");

bool FitsFloat(double v)
{
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
}

// Out-of-range double to float conversion is undefined; the loader keeps the centre
// inside, and anything else is held at the edge of the float range.
float ToFloat(double v)
{
    if (std::isnan(v))
        return 0.0f;
    if (v > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (v < -static_cast<double>(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(v);
}

void CheckCanvas(const RowReader& reader, float W, float H)
{
    if (!(std::isfinite(W) && std::isfinite(H) && W > 0 && H > 0))
        reader.Fail(QStringLiteral("a canvas of %1 x %2 twips has no room to show a board.")
                        .arg(NumberText(W), NumberText(H)));
}

// A board without an outline is told once and not loaded; the top side becomes the side shown.
bool RefuseWithoutOutline(BoardModel& model, Dialogs& dialogs)
{
    model.ShowingTop = true;
    dialogs.MessageBox(NoOutline, Dialogs::Icon::Error);
    return false;
}

// The board's size and centre in board units: the outline's, widened by the pins' where
// they reach further. False when the outline has no extents at all.
bool ReadExtents(BoardDatabase& db, const RowReader& reader, BoardContents& board)
{
    {
        ResultSet rs = RunBoardStatement(db, BoardStatements::OutlineExtents);
        const RowSource& src = OutlineExtentsSource;
        const Column xmax(QStringLiteral("Xmax")), xmin(QStringLiteral("Xmin")), ymax(QStringLiteral("Ymax")),
            ymin(QStringLiteral("Ymin"));
        if (rs.IsEmpty() || (reader.Value(rs, src, xmax).isNull() && reader.Value(rs, src, xmin).isNull() &&
                             reader.Value(rs, src, ymax).isNull() && reader.Value(rs, src, ymin).isNull()))
            return false;
        const double x2 = reader.Number(rs, src, xmax, 0);
        const double x1 = reader.Number(rs, src, xmin, 0);
        const double y2 = reader.Number(rs, src, ymax, 0);
        const double y1 = reader.Number(rs, src, ymin, 0);
        board.BoardWidth = x2 - x1;
        board.BoardHeight = y2 - y1;
        board.CentreX = (x1 + x2) / 2;
        board.CentreY = (y1 + y2) / 2;
    }
    ResultSet rs = RunBoardStatement(db, BoardStatements::PinExtents);
    if (rs.IsEmpty())
        return true;
    const RowSource& src = PinExtentsSource;
    const std::optional<double> xmax = reader.MaybeNumber(rs, src, QStringLiteral("Xmax"));
    const std::optional<double> xmin = reader.MaybeNumber(rs, src, QStringLiteral("Xmin"));
    const std::optional<double> ymax = reader.MaybeNumber(rs, src, QStringLiteral("Ymax"));
    const std::optional<double> ymin = reader.MaybeNumber(rs, src, QStringLiteral("Ymin"));
    if (xmax && xmin && *xmax - *xmin > board.BoardWidth) {
        board.BoardWidth = *xmax - *xmin;
        board.CentreX = (*xmin + *xmax) / 2;
    }
    if (ymax && ymin && *ymax - *ymin > board.BoardHeight) {
        board.BoardHeight = *ymax - *ymin;
        board.CentreY = (*ymin + *ymax) / 2;
    }
    return true;
}

// The whole scale that fits the board to the W x H canvas with a tenth to spare, the
// spans at the fitting scale, and the centre in twips.
void FitToCanvas(const RowReader& reader, BoardContents& board, float W, float H)
{
    const QString size = QStringLiteral("%1 by %2 board units")
                             .arg(NumberText(board.BoardWidth), NumberText(board.BoardHeight));
    if (!std::isfinite(board.BoardWidth) || !std::isfinite(board.BoardHeight) ||
        !std::isfinite(board.CentreX) || !std::isfinite(board.CentreY))
        reader.Fail(QStringLiteral("the board's outline and pins reach too far to be measured."));
    if (board.BoardWidth == 0)
        reader.Fail(QStringLiteral("the board has no width: every point of its outline and every pin lies at "
                                   "the same x, so it cannot be fitted to the canvas."));
    if (board.BoardHeight == 0)
        reader.Fail(QStringLiteral("the board has no height: every point of its outline and every pin lies "
                                   "at the same y, so it cannot be fitted to the canvas."));

    const double a = static_cast<double>(W) / board.BoardWidth;
    const double b = static_cast<double>(H) / board.BoardHeight;
    const double fitting = b > a ? a : b;
    const std::optional<int64_t> fitted = RoundHalfEven(fitting, 1, INT32_MAX);
    if (!fitted) {
        if (fitting < 1)
            reader.Fail(QStringLiteral("the board, %1, is more than twice as large as the canvas of %2 x %3 "
                                       "twips, so no whole scale fits it.")
                            .arg(size, NumberText(W), NumberText(H)));
        reader.Fail(
            QStringLiteral("the board, %1, is too small to be scaled up to the canvas of %2 x %3 twips.")
                .arg(size, NumberText(W), NumberText(H)));
    }
    board.SpanX = static_cast<double>(W) / static_cast<double>(*fitted);
    board.SpanY = static_cast<double>(H) / static_cast<double>(*fitted);
    // 0.9 of a scale of at least 1 rounds to at least 1, and never grows past the first.
    const double fittedView = static_cast<double>(*fitted) * 0.9;
    board.BoardScale = static_cast<int32_t>(*RoundHalfEven(fittedView, 1, INT32_MAX));
    board.ZoomFloor = std::min(fittedView, static_cast<double>(board.BoardScale));
    board.CentreX *= board.BoardScale;
    board.CentreY *= board.BoardScale;
    if (!FitsFloat(static_cast<double>(W) / 2 - board.CentreX) ||
        !FitsFloat(static_cast<double>(H) / 2 - board.CentreY))
        reader.Fail(QStringLiteral(
            "the board lies too far from the origin of its coordinates to be centred on the canvas."));
}

// The outline's points in twips. False when the layout table has no rows.
bool ReadOutline(BoardDatabase& db, const RowReader& reader, BoardContents& board)
{
    ResultSet rs = RunBoardStatement(db, BoardStatements::Outline);
    if (rs.IsEmpty())
        return false;
    const RowSource& src = OutlineSource;
    const Column x(QStringLiteral("x")), y(QStringLiteral("y")), r(QStringLiteral("r")),
        group(QStringLiteral("Group"));
    // Beside x, y and r a layout table names its groups.
    const bool grouped = rs.ColumnCount() > 3;
    if (grouped && group.Index(rs) < 0)
        reader.Fail(
            QStringLiteral("table \"layout\" has %1 columns, but none named \"Group\" beside x, y and r.")
                .arg(rs.ColumnCount()));
    const double scale = board.BoardScale;
    const qsizetype n = rs.RowCount();
    board.Outline.resize(static_cast<size_t>(n));
    board.OutlineInFile.resize(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        OutlinePoint& p = board.Outline[static_cast<size_t>(k)];
        FilePlace& place = board.OutlineInFile[static_cast<size_t>(k)];
        place = {reader.Number(rs, src, x, k), reader.Number(rs, src, y, k)};
        p.x = reader.Scaled(place.x, rs, src, x, k, scale);
        p.y = reader.Scaled(place.y, rs, src, y, k, -scale);
        p.r = reader.NumberThroughText(rs, src, r, k);
        p.group = grouped ? reader.Group(rs, src, group, k) : int16_t(0);
        rs.MoveNext();
    }
    return true;
}

// Runs one statement and fills an array from its rows, or shows `missing` (for a board
// file) and leaves one default element when it returns none (and says so in `loadedEmpty`). The array is sized
// once from the exact row count; `places`, when given, alike, each row's place in the file
// beside its record.
template <typename Record, typename Place = FilePlace, typename Fill>
std::vector<Record> ReadArray(BoardDatabase& db, const QString& sql, const QString& missing, Dialogs& dialogs,
                              bool& loadedEmpty, Fill fill, std::vector<Place>* places = nullptr)
{
    ResultSet rs = RunBoardStatement(db, sql);
    std::vector<Record> records;
    loadedEmpty = rs.IsEmpty();
    const size_t n = loadedEmpty ? 1 : static_cast<size_t>(rs.RowCount());
    records.resize(n);
    if (places)
        places->assign(n, Place{});
    if (loadedEmpty) {
        rs.Close();
        // A netlist has no fixture and may have pads on one side only: nothing to tell.
        if (!db.IsNetlist())
            dialogs.MessageBox(missing, Dialogs::Icon::Error);
        return records;
    }
    Place unused;
    for (size_t k = 0; k < n; ++k) {
        fill(rs, qsizetype(k), records[k], places ? (*places)[k] : unused);
        rs.MoveNext();
    }
    return records;
}

// The pins, part boxes and nails of both sides in twips, in the normal colours of
// `settings`; a statement without rows is told and leaves one default record.
void ReadRecords(BoardDatabase& db, const RowReader& reader, const BoardModel& settings, BoardContents& board,
                 Dialogs& dialogs, const std::function<void()>& step)
{
    const double scale = board.BoardScale;
    auto pins = [&](const RowSource& src) {
        return [&reader, &src, scale, colour = settings.PinColour, x = Column(QStringLiteral("X")),
                y = Column(QStringLiteral("Y")), pin = Column(QStringLiteral("Pin")),
                layer = Column(QStringLiteral("Layer")), name = Column(QStringLiteral("Name")),
                net = Column(QStringLiteral("Net")),
                part = Column(QStringLiteral("Part"))](const ResultSet& rs, qsizetype k, PinRecord& p,
                                                       FilePlace& place) {
            place = {reader.Number(rs, src, x, k), reader.Number(rs, src, y, k)};
            p.x = reader.Scaled(place.x, rs, src, x, k, scale);
            p.y = reader.Scaled(place.y, rs, src, y, k, -scale);
            p.pin = reader.Int16(rs, src, pin, k);
            p.layer = reader.Int16(rs, src, layer, k);
            p.name = reader.Text(rs, src, name, k);
            p.net = reader.Text(rs, src, net, k);
            p.part = reader.Text(rs, src, part, k);
            p.colour = colour;
        };
    };
    board.TopPins = ReadArray<PinRecord>(db, BoardStatements::TopPins, QStringLiteral("No fond the Top pin"),
                                         dialogs, board.LoadedEmpty.TopPins, pins(TopPinsSource),
                                         &board.TopPinsInFile);
    step();
    board.BottomPins =
        ReadArray<PinRecord>(db, BoardStatements::BottomPins, QStringLiteral("No fond the  Bottom Pin  "),
                             dialogs, board.LoadedEmpty.BottomPins, pins(BottomPinsSource), &board.BottomPinsInFile);
    step();

    // The margin round a part's pins, grown with the scale like the pins' markers.
    const double m = static_cast<double>(settings.PartMargin) * scale / settings.MarkerDivisor;
    auto parts = [&](const RowSource& src) {
        return [&reader, &src, scale, m, colour = settings.PartColour, x1 = Column(QStringLiteral("X1")),
                x2 = Column(QStringLiteral("X2")), y1 = Column(QStringLiteral("Y1")),
                y2 = Column(QStringLiteral("Y2")),
                name = Column(QStringLiteral("name"))](const ResultSet& rs, qsizetype k, PartBox& box,
                                                       FileBox& place) {
            box.x1 = reader.Scaled(rs, src, x1, k, scale, -m);
            box.x2 = reader.Scaled(rs, src, x2, k, scale, m);
            box.y1 = reader.Scaled(rs, src, y1, k, scale, -m);
            box.y2 = reader.Scaled(rs, src, y2, k, scale, m);
            // Y1 and Y2 are the pins' -y: the box in the file runs from -Y2 up to -Y1.
            const double margin = m / scale;
            place = {reader.Number(rs, src, x1, k) - margin, -reader.Number(rs, src, y2, k) - margin,
                     reader.Number(rs, src, x2, k) + margin, -reader.Number(rs, src, y1, k) + margin};
            box.name = reader.Text(rs, src, name, k);
            box.colour = colour;
        };
    };
    board.TopParts =
        ReadArray<PartBox>(db, BoardStatements::TopParts, QStringLiteral("No fond the Top Part "), dialogs,
                           board.LoadedEmpty.TopParts, parts(TopPartsSource), &board.TopPartsInFile);
    step();
    board.BottomParts =
        ReadArray<PartBox>(db, BoardStatements::BottomParts, QStringLiteral("No fond the Bottom Part!"),
                           dialogs, board.LoadedEmpty.BottomParts, parts(BottomPartsSource), &board.BottomPartsInFile);
    step();

    auto nails = [&](const RowSource& src) {
        return [&reader, &src, scale, colour = settings.PinColour, x = Column(QStringLiteral("X")),
                y = Column(QStringLiteral("Y")), grid = Column(QStringLiteral("Grid")),
                name = Column(QStringLiteral("Nail")), net = Column(QStringLiteral("NetName")),
                type = Column(QStringLiteral("Type"))](const ResultSet& rs, qsizetype k, NailRecord& nail,
                                                       FilePlace& place) {
            place = {reader.Number(rs, src, x, k), reader.Number(rs, src, y, k)};
            nail.x = reader.Scaled(place.x, rs, src, x, k, scale);
            nail.y = reader.Scaled(place.y, rs, src, y, k, -scale);
            nail.grid = reader.Text(rs, src, grid, k);
            nail.nail = reader.Text(rs, src, name, k);
            nail.netName = reader.Text(rs, src, net, k);
            nail.type = reader.Text(rs, src, type, k);
            nail.colour = colour;
        };
    };
    board.BottomNails =
        ReadArray<NailRecord>(db, BoardStatements::BottomNails, QStringLiteral("No fond the Bottom nail"),
                              dialogs, board.LoadedEmpty.BottomNails, nails(BottomNailsSource), &board.BottomNailsInFile);
    step();
    board.TopNails =
        ReadArray<NailRecord>(db, BoardStatements::TopNails, QStringLiteral("No fond the Top Nail"), dialogs,
                              board.LoadedEmpty.TopNails, nails(TopNailsSource), &board.TopNailsInFile);
}

// The new board replaces the old one whole: its records, size, centre and scale, shown
// from the top, unrotated, with nothing marked and the navigator to be drawn anew.
void HandOver(BoardContents&& board, BoardModel& model)
{
    static_cast<BoardContents&>(model) = std::move(board);
    model.ShowingTop = true;
    model.RotationFlag = true;
    model.NavigatorStale = true;
    ClearMarkLists(model);
}

} // namespace

CentringOffsets CentringPan(const BoardModel& model, float W, float H)
{
    return {ToFloat(static_cast<double>(W) / 2 - model.CentreX),
            ToFloat(static_cast<double>(H) / 2 - model.CentreY)};
}

bool LoadBoard(BoardModel& model, const QString& path, float W, float H, Dialogs& dialogs)
{
    return LoadBoard(model, path, W, H, dialogs, ReaderLimits{}, {});
}

bool LoadBoard(BoardModel& model, const QString& path, float W, float H, Dialogs& dialogs,
               const ReaderLimits& limits, const ReadWatch& watch)
{
    // The canvas is checked before the file is read at all.
    CheckCanvas(RowReader(path), W, H);
    BoardDatabase db(path, limits, watch);
    return LoadBoardFrom(model, db, path, W, H, dialogs, watch);
}

bool LoadBoardFrom(BoardModel& model, BoardDatabase& db, const QString& path, float W, float H,
                   Dialogs& dialogs, const ReadWatch& watch)
{
    const RowReader reader(path);
    CheckCanvas(reader, W, H);
    const auto step = [&] {
        if (watch)
            watch(db.Pages());
    };
    // Built apart and handed into the model only when the load has run to its end, so a
    // failed or called-off load leaves the previous board whole.
    BoardContents board;
    if (!ReadExtents(db, reader, board))
        return RefuseWithoutOutline(model, dialogs);
    FitToCanvas(reader, board, W, H);
    step();
    if (!ReadOutline(db, reader, board))
        return RefuseWithoutOutline(model, dialogs);
    step();
    ReadRecords(db, reader, model, board, dialogs, step);
    board.FileUnit = db.FileUnit();
    step();
    HandOver(std::move(board), model);
    return true;
}
