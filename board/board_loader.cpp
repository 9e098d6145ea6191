#include "board/board_loader.h"
#include "board/board_conversions.h"
#include "board/board_statements.h"
#include "platform/board_database.h"
#include "platform/load_error.h"
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Where a statement's rows come from, for the sentence that names a bad value.
struct Source {
    QString table;
    QString rows;        // which rows of the table the statement returns
    bool single = false; // an aggregate of one row: no row number to give
    bool parts = false;  // rows are parts, named by the alias "name" of the column "part"
};

const Source OutlineExtentsSource{QStringLiteral("layout"), QStringLiteral("outline extents"), true};
const Source PinExtentsSource{QStringLiteral("pin"), QStringLiteral("pin extents"), true};
const Source OutlineSource{QStringLiteral("layout"), {}, false};
const Source TopPinsSource{QStringLiteral("pin"), QStringLiteral("top-side pins (layer 1 or 0)"), false};
const Source BottomPinsSource{QStringLiteral("pin"), QStringLiteral("bottom-side pins (layer 2 or 0)"),
                              false};
const Source TopPartsSource{QStringLiteral("pin"), QStringLiteral("top part boxes (side text '(T)')"), false,
                            true};
const Source BottomPartsSource{QStringLiteral("pin"), QStringLiteral("bottom part boxes (side text '(B)')"),
                               false, true};
const Source BottomNailsSource{QStringLiteral("Nail"), QStringLiteral("bottom-side nails (side text '(B)')"),
                               false};
const Source TopNailsSource{QStringLiteral("Nail"), QStringLiteral("top-side nails (side text '(T)')"),
                            false};

enum class Kind { Number, NumberThroughText, Group, Int16, Text };

QString Needed(Kind kind)
{
    switch (kind) {
    case Kind::Number:
    case Kind::NumberThroughText:
        return QStringLiteral("a number");
    case Kind::Group:
        return QStringLiteral("a group number");
    case Kind::Int16:
        return QStringLiteral("a 16-bit whole number");
    case Kind::Text:
        break;
    }
    return QStringLiteral("a text");
}

QString Refusal(Kind kind)
{
    switch (kind) {
    case Kind::Number:
    case Kind::NumberThroughText:
        return QStringLiteral("which is not a finite number");
    case Kind::Group:
        return QStringLiteral("whose leading number is not a 16-bit whole number");
    case Kind::Int16:
        return QStringLiteral("which is not a 16-bit whole number");
    case Kind::Text:
        break;
    }
    return QStringLiteral("which has no text form");
}

QString Shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        if (text.size() > 40)
            text = text.left(40) + QStringLiteral("...");
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return ValueText(value).value_or(value.toString());
}

// A column of a statement's result, found by name on first use and by position after,
// so a result set of a quarter of a million rows is not searched by name cell by cell.
class Column
{
public:
    Column(const QString& name) : name_(name) {}
    const QString& Name() const { return name_; }
    // -1 when the result has no such column.
    int Index(const ResultSet& rs) const
    {
        if (index_ == Unresolved)
            index_ = rs.ColumnIndex(name_);
        return index_;
    }

private:
    static constexpr int Unresolved = -2;
    QString name_;
    mutable int index_ = Unresolved;
};

// Reads the columns of one statement's rows and turns every refusal into a LoadError that
// names the file, the table, the column and the row (counted from 1).
class Reader
{
public:
    explicit Reader(const QString& path) : path_(path) {}

    [[noreturn]] void Fail(const QString& what) const
    {
        throw LoadError(QStringLiteral("Cannot read the board file \"%1\": %2").arg(path_, what));
    }

    int Index(const ResultSet& rs, const Source& src, const Column& column) const
    {
        const int index = column.Index(rs);
        if (index < 0)
            Fail(QStringLiteral("table \"%1\" has no column \"%2\".").arg(src.table, column.Name()));
        return index;
    }

    QVariant Value(const ResultSet& rs, const Source& src, const Column& column) const
    {
        return rs.ValueAt(Index(rs, src, column));
    }

    // A stored number that needs no conversion: a finite double or an integer, exactly as
    // ToNumber reads them. Anything else takes the QVariant road, with its refusals.
    std::optional<double> PlainNumber(const ResultSet& rs, const Source& src, const Column& column) const
    {
        const StoredValue& cell = rs.CellAt(Index(rs, src, column));
        if (cell.kind == StoredValue::Kind::Double && std::isfinite(cell.number))
            return cell.number;
        if (cell.kind == StoredValue::Kind::Integer)
            return static_cast<double>(cell.integer);
        return std::nullopt;
    }

    [[noreturn]] void Refuse(const Source& src, const QString& resultColumn, qsizetype row,
                             const QVariant& value, Kind kind, const QString& refusal = {}) const
    {
        // The user knows the table's column, not the statement's alias for it.
        const QString column =
            src.parts && resultColumn == QLatin1String("name") ? QStringLiteral("Part") : resultColumn;
        const QString subject =
            src.single ? QStringLiteral("the column \"%1\" of the %2 of table \"%3\"")
                             .arg(column, src.rows, src.table)
                       : QStringLiteral("the column \"%1\" of table \"%2\"").arg(column, src.table);
        QString place;
        if (!src.single) {
            place = QStringLiteral(" in row %1").arg(row + 1);
            if (!src.rows.isEmpty())
                place += QStringLiteral(" of its ") + src.rows;
        }
        if (value.isNull() || !value.isValid())
            Fail(QStringLiteral("%1 is empty%2, where %3 is needed.").arg(subject, place, Needed(kind)));
        Fail(QStringLiteral("%1 holds %2%3, %4.")
                 .arg(subject, Shown(value), place, refusal.isEmpty() ? Refusal(kind) : refusal));
    }

    // The value of a column converted, or the load refused naming the column, row and value.
    template <typename Convert>
    auto Converted(const ResultSet& rs, const Source& src, const Column& column, qsizetype row,
                   Convert convert, Kind kind) const
    {
        const QVariant value = Value(rs, src, column);
        const auto converted = convert(value);
        if (!converted)
            Refuse(src, column.Name(), row, value, kind);
        return *converted;
    }

    double Number(const ResultSet& rs, const Source& src, const Column& column, qsizetype row) const
    {
        if (const std::optional<double> plain = PlainNumber(rs, src, column))
            return *plain;
        return Converted(rs, src, column, row, ToNumber, Kind::Number);
    }

    // A missing value is allowed here: the extents of an empty table are missing.
    std::optional<double> MaybeNumber(const ResultSet& rs, const Source& src, const Column& column) const
    {
        const QVariant value = Value(rs, src, column);
        if (value.isNull() || !value.isValid())
            return std::nullopt;
        return Number(rs, src, column, 0);
    }

    // value x factor, refused when the product leaves the range of a double.
    double Scaled(const ResultSet& rs, const Source& src, const Column& column, qsizetype row, double factor,
                  double offset = 0) const
    {
        const double v = Number(rs, src, column, row);
        const double scaled = v * factor + offset;
        if (!std::isfinite(scaled))
            Refuse(src, column.Name(), row, Value(rs, src, column), Kind::Number,
                   QStringLiteral("which is too large to be drawn at this scale"));
        return scaled;
    }

    double NumberThroughText(const ResultSet& rs, const Source& src, const Column& column,
                             qsizetype row) const
    {
        return Converted(rs, src, column, row, ToNumberThroughText, Kind::NumberThroughText);
    }

    int16_t Group(const ResultSet& rs, const Source& src, const Column& column, qsizetype row) const
    {
        return Converted(rs, src, column, row, ToGroup, Kind::Group);
    }

    int16_t Int16(const ResultSet& rs, const Source& src, const Column& column, qsizetype row) const
    {
        if (const std::optional<double> plain = PlainNumber(rs, src, column)) {
            if (const std::optional<int64_t> whole = RoundHalfEven(*plain, INT16_MIN, INT16_MAX))
                return static_cast<int16_t>(*whole);
        }
        return Converted(rs, src, column, row, ToInt16, Kind::Int16);
    }

    QString Text(const ResultSet& rs, const Source& src, const Column& column, qsizetype row) const
    {
        const StoredValue& cell = rs.CellAt(Index(rs, src, column));
        if (cell.kind == StoredValue::Kind::Text)
            return rs.TextOf(cell);
        return Converted(rs, src, column, row, ToText, Kind::Text);
    }

private:
    QString path_;
};

// Runs one statement and fills an array from its rows, or shows `missing` and leaves one
// default element when it returns none (and says so in `loadedEmpty`). The array is sized
// once from the exact row count.
template <typename Record, typename Fill>
std::vector<Record> ReadArray(BoardDatabase& db, const QString& sql, const QString& missing, Dialogs& dialogs,
                              bool& loadedEmpty, Fill fill)
{
    ResultSet rs = db.Run(sql);
    std::vector<Record> records;
    loadedEmpty = rs.IsEmpty();
    if (loadedEmpty) {
        rs.Close();
        dialogs.MessageBox(missing, Dialogs::Icon::Error);
        records.resize(1);
        return records;
    }
    const qsizetype n = rs.RowCount();
    records.resize(static_cast<size_t>(n));
    for (qsizetype k = 0; k < n; ++k) {
        fill(rs, k, records[static_cast<size_t>(k)]);
        rs.MoveNext();
    }
    rs.Close();
    return records;
}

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

const QString NoOutline = QStringLiteral("No fond the out line");

} // namespace

CentringOffsets CentringPan(const BoardModel& model, float W, float H)
{
    return {ToFloat(static_cast<double>(W) / 2 - model.CentreX),
            ToFloat(static_cast<double>(H) / 2 - model.CentreY)};
}

namespace {

void CheckCanvas(const Reader& reader, float W, float H)
{
    if (!(std::isfinite(W) && std::isfinite(H) && W > 0 && H > 0))
        reader.Fail(QStringLiteral("a canvas of %1 x %2 twips has no room to show a board.")
                        .arg(NumberText(W), NumberText(H)));
}

} // namespace

bool LoadBoard(BoardModel& model, const QString& path, float W, float H, Dialogs& dialogs)
{
    // The canvas is checked before the file is read at all.
    CheckCanvas(Reader(path), W, H);
    BoardDatabase db(path);
    return LoadBoardFrom(model, db, path, W, H, dialogs);
}

bool LoadBoardFrom(BoardModel& model, BoardDatabase& db, const QString& path, float W, float H,
                   Dialogs& dialogs)
{
    const Reader reader(path);
    CheckCanvas(reader, W, H);

    // Everything the load decides is built here and moved into the model only when the
    // load has run to its end, so a failed load leaves the previous board whole.
    BoardModel next;

    {
        ResultSet rs = db.Run(BoardStatements::OutlineExtents);
        const Source& src = OutlineExtentsSource;
        const bool missing = rs.IsEmpty() || (reader.Value(rs, src, QStringLiteral("Xmax")).isNull() &&
                                              reader.Value(rs, src, QStringLiteral("Xmin")).isNull() &&
                                              reader.Value(rs, src, QStringLiteral("Ymax")).isNull() &&
                                              reader.Value(rs, src, QStringLiteral("Ymin")).isNull());
        if (missing) {
            rs.Close();
            model.ShowingTop = true;
            dialogs.MessageBox(NoOutline, Dialogs::Icon::Error);
            return false;
        }
        const double xmax = reader.Number(rs, src, QStringLiteral("Xmax"), 0);
        const double xmin = reader.Number(rs, src, QStringLiteral("Xmin"), 0);
        const double ymax = reader.Number(rs, src, QStringLiteral("Ymax"), 0);
        const double ymin = reader.Number(rs, src, QStringLiteral("Ymin"), 0);
        next.BoardWidth = xmax - xmin;
        next.BoardHeight = ymax - ymin;
        next.CentreX = (xmin + xmax) / 2;
        next.CentreY = (ymin + ymax) / 2;
        rs.Close();
    }

    {
        ResultSet rs = db.Run(BoardStatements::PinExtents);
        const Source& src = PinExtentsSource;
        if (!rs.IsEmpty()) {
            const std::optional<double> xmax = reader.MaybeNumber(rs, src, QStringLiteral("Xmax"));
            const std::optional<double> xmin = reader.MaybeNumber(rs, src, QStringLiteral("Xmin"));
            const std::optional<double> ymax = reader.MaybeNumber(rs, src, QStringLiteral("Ymax"));
            const std::optional<double> ymin = reader.MaybeNumber(rs, src, QStringLiteral("Ymin"));
            if (xmax && xmin && *xmax - *xmin > next.BoardWidth) {
                next.BoardWidth = *xmax - *xmin;
                next.CentreX = (*xmin + *xmax) / 2;
            }
            if (ymax && ymin && *ymax - *ymin > next.BoardHeight) {
                next.BoardHeight = *ymax - *ymin;
                next.CentreY = (*ymin + *ymax) / 2;
            }
        }
        rs.Close();
    }

    const QString size =
        QStringLiteral("%1 by %2 board units").arg(NumberText(next.BoardWidth), NumberText(next.BoardHeight));
    if (!std::isfinite(next.BoardWidth) || !std::isfinite(next.BoardHeight) || !std::isfinite(next.CentreX) ||
        !std::isfinite(next.CentreY))
        reader.Fail(QStringLiteral("the board's outline and pins reach too far to be measured."));
    if (next.BoardWidth == 0)
        reader.Fail(QStringLiteral("the board has no width: every point of its outline and every pin lies at "
                                   "the same x, so it cannot be fitted to the canvas."));
    if (next.BoardHeight == 0)
        reader.Fail(QStringLiteral("the board has no height: every point of its outline and every pin lies "
                                   "at the same y, so it cannot be fitted to the canvas."));

    const double a = static_cast<double>(W) / next.BoardWidth;
    const double b = static_cast<double>(H) / next.BoardHeight;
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
    next.BoardScale = static_cast<int32_t>(*fitted);
    next.SpanX = static_cast<double>(W) / next.BoardScale;
    next.SpanY = static_cast<double>(H) / next.BoardScale;
    // 0.9 of a scale of at least 1 rounds to at least 1, and never grows past the first.
    next.BoardScale = static_cast<int32_t>(*RoundHalfEven(next.BoardScale * 0.9, 1, INT32_MAX));
    const int32_t s = next.BoardScale;
    const double scale = s;
    next.CentreX *= scale;
    next.CentreY *= scale;
    if (!FitsFloat(static_cast<double>(W) / 2 - next.CentreX) ||
        !FitsFloat(static_cast<double>(H) / 2 - next.CentreY))
        reader.Fail(QStringLiteral(
            "the board lies too far from the origin of its coordinates to be centred on the canvas."));
    next.NavigatorStale = true;

    {
        ResultSet rs = db.Run(BoardStatements::Outline);
        if (rs.IsEmpty()) {
            rs.Close();
            model.ShowingTop = true;
            dialogs.MessageBox(NoOutline, Dialogs::Icon::Error);
            return false;
        }
        const Source& src = OutlineSource;
        const bool grouped = rs.ColumnCount() > 3;
        if (grouped) {
            try {
                rs.Value(QStringLiteral("Group"));
            } catch (const LoadError&) {
                reader.Fail(
                    QStringLiteral(
                        "table \"layout\" has %1 columns, but none named \"Group\" beside x, y and r.")
                        .arg(rs.ColumnCount()));
            }
        }
        const qsizetype n = rs.RowCount();
        next.Outline.resize(static_cast<size_t>(n));
        const Column x(QStringLiteral("x")), y(QStringLiteral("y")), r(QStringLiteral("r")),
            group(QStringLiteral("Group"));
        for (qsizetype k = 0; k < n; ++k) {
            OutlinePoint& p = next.Outline[static_cast<size_t>(k)];
            p.x = reader.Scaled(rs, src, x, k, scale);
            p.y = reader.Scaled(rs, src, y, k, -scale);
            p.r = reader.NumberThroughText(rs, src, r, k);
            p.group = grouped ? reader.Group(rs, src, group, k) : int16_t(0);
            rs.MoveNext();
        }
        rs.Close();
    }

    auto pins = [&](const Source& src) {
        return [&reader, &src, scale, colour = model.PinColour, x = Column(QStringLiteral("X")),
                y = Column(QStringLiteral("Y")), pin = Column(QStringLiteral("Pin")),
                layer = Column(QStringLiteral("Layer")), name = Column(QStringLiteral("Name")),
                net = Column(QStringLiteral("Net")),
                part = Column(QStringLiteral("Part"))](const ResultSet& rs, qsizetype k, PinRecord& p) {
            p.x = reader.Scaled(rs, src, x, k, scale);
            p.y = reader.Scaled(rs, src, y, k, -scale);
            p.pin = reader.Int16(rs, src, pin, k);
            p.layer = reader.Int16(rs, src, layer, k);
            p.name = reader.Text(rs, src, name, k);
            p.net = reader.Text(rs, src, net, k);
            p.part = reader.Text(rs, src, part, k);
            p.colour = colour;
        };
    };
    next.TopPins = ReadArray<PinRecord>(db, BoardStatements::TopPins, QStringLiteral("No fond the Top pin"),
                                        dialogs, next.LoadedEmpty.TopPins, pins(TopPinsSource));
    next.BottomPins =
        ReadArray<PinRecord>(db, BoardStatements::BottomPins, QStringLiteral("No fond the  Bottom Pin  "),
                             dialogs, next.LoadedEmpty.BottomPins, pins(BottomPinsSource));

    // The margin round a part's pins, grown with the scale like the pins' markers.
    const double m = static_cast<double>(model.PartMargin) * scale / model.MarkerDivisor;
    auto parts = [&](const Source& src) {
        return [&reader, &src, scale, m, colour = model.PartColour, x1 = Column(QStringLiteral("X1")),
                x2 = Column(QStringLiteral("X2")), y1 = Column(QStringLiteral("Y1")),
                y2 = Column(QStringLiteral("Y2")),
                name = Column(QStringLiteral("name"))](const ResultSet& rs, qsizetype k, PartBox& box) {
            box.x1 = reader.Scaled(rs, src, x1, k, scale, -m);
            box.x2 = reader.Scaled(rs, src, x2, k, scale, m);
            box.y1 = reader.Scaled(rs, src, y1, k, scale, -m);
            box.y2 = reader.Scaled(rs, src, y2, k, scale, m);
            box.name = reader.Text(rs, src, name, k);
            box.colour = colour;
        };
    };
    next.TopParts = ReadArray<PartBox>(db, BoardStatements::TopParts, QStringLiteral("No fond the Top Part "),
                                       dialogs, next.LoadedEmpty.TopParts, parts(TopPartsSource));
    next.BottomParts =
        ReadArray<PartBox>(db, BoardStatements::BottomParts, QStringLiteral("No fond the Bottom Part!"),
                           dialogs, next.LoadedEmpty.BottomParts, parts(BottomPartsSource));

    auto nails = [&](const Source& src) {
        return [&reader, &src, scale, colour = model.PinColour, x = Column(QStringLiteral("X")),
                y = Column(QStringLiteral("Y")), grid = Column(QStringLiteral("Grid")),
                name = Column(QStringLiteral("Nail")), net = Column(QStringLiteral("NetName")),
                type = Column(QStringLiteral("Type"))](const ResultSet& rs, qsizetype k, NailRecord& nail) {
            nail.x = reader.Scaled(rs, src, x, k, scale);
            nail.y = reader.Scaled(rs, src, y, k, -scale);
            nail.grid = reader.Text(rs, src, grid, k);
            nail.nail = reader.Text(rs, src, name, k);
            nail.netName = reader.Text(rs, src, net, k);
            nail.type = reader.Text(rs, src, type, k);
            nail.colour = colour;
        };
    };
    next.BottomNails =
        ReadArray<NailRecord>(db, BoardStatements::BottomNails, QStringLiteral("No fond the Bottom nail"),
                              dialogs, next.LoadedEmpty.BottomNails, nails(BottomNailsSource));
    next.TopNails =
        ReadArray<NailRecord>(db, BoardStatements::TopNails, QStringLiteral("No fond the Top Nail"), dialogs,
                              next.LoadedEmpty.TopNails, nails(TopNailsSource));

    model.ShowingTop = true;
    model.BoardWidth = next.BoardWidth;
    model.BoardHeight = next.BoardHeight;
    model.CentreX = next.CentreX;
    model.CentreY = next.CentreY;
    model.BoardScale = next.BoardScale;
    model.SpanX = next.SpanX;
    model.SpanY = next.SpanY;
    model.NavigatorStale = true;
    model.Outline = std::move(next.Outline);
    model.TopPins = std::move(next.TopPins);
    model.BottomPins = std::move(next.BottomPins);
    model.TopParts = std::move(next.TopParts);
    model.BottomParts = std::move(next.BottomParts);
    model.TopNails = std::move(next.TopNails);
    model.BottomNails = std::move(next.BottomNails);
    model.LoadedEmpty = next.LoadedEmpty;
    ClearMarkLists(model);
    model.RotationFlag = true;
    return true;
}
