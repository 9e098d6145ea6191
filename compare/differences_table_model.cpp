// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/differences_table_model.h"

namespace {

// The columns of the nails' and pins' tables; parts and nets have the first two only.
enum Column { Name, Difference, Distance, From, To, FirstField };

// The headers must follow the order of Column: the first five match its names, and from FirstField
// on FieldOn decides what a column holds, so a header added or moved there needs the same change
// in FieldOn.
QStringList HeadersOf(DifferencesTableModel::Kind kind)
{
    using Kind = DifferencesTableModel::Kind;
    switch (kind) {
    case Kind::Nails:
        return {"Nail", "Difference", "Distance", "From", "To", "Side", "Net", "Type", "Grid"};
    case Kind::Pins:
        return {"Pin", "Difference", "Distance", "From", "To", "Layer", "Net"};
    case Kind::Parts:
        return {"Part", "Difference"};
    case Kind::Nets:
        return {"Net", "Difference"};
    }
    return {};
}

// Up to ten significant digits without trailing zeros: 1250.5 and 300 give "1250.5, 300".
QString PlaceText(const FilePlace& p)
{
    return QString::number(p.x, 'g', 10) + QStringLiteral(", ") + QString::number(p.y, 'g', 10);
}

} // namespace

DifferencesTableModel::DifferencesTableModel(Kind kind, QObject* parent)
    : ListTableModel(HeadersOf(kind), parent), kind_(kind)
{
}

// Borrows all three pointers, so the caller must call this again, with nulls if need be, before
// any of them is destroyed.
void DifferencesTableModel::Show(const BoardModel* a, const BoardModel* b, const BoardDifferences* differences)
{
    Refresh([&] {
        a_ = a;
        b_ = b;
        // Rows exist only while this is set, and it is set only with both boards there. The other
        // methods rely on that and follow the pointers unchecked.
        differences_ = a && b ? differences : nullptr;
        rows_.clear();
        if (!differences_)
            return;
        const BoardDifferences& d = *differences_;
        // The index starts from 0 again for each list: two nails added and one removed give rows
        // with indices 0, 1 and 0. It means something only together with `what`.
        const auto add = [this](What what, size_t count, const auto& nameOf) {
            for (size_t i = 0; i < count; ++i)
                rows_.push_back({nameOf(i), what, uint32_t(i)});
        };
        switch (kind_) {
        case Kind::Nails:
            add(What::Added, d.nailsAdded.size(), [&](size_t i) { return NailOf(*b, d.nailsAdded[i]).nail; });
            add(What::Removed, d.nailsRemoved.size(), [&](size_t i) { return NailOf(*a, d.nailsRemoved[i]).nail; });
            // A changed record goes by its name on A, even if B names it otherwise.
            add(What::Changed, d.nailsChanged.size(), [&](size_t i) { return NailOf(*a, d.nailsChanged[i].a).nail; });
            break;
        case Kind::Pins:
            add(What::Added, d.pinsAdded.size(), [&](size_t i) { return PinLabel(PinOf(*b, d.pinsAdded[i])); });
            add(What::Removed, d.pinsRemoved.size(), [&](size_t i) { return PinLabel(PinOf(*a, d.pinsRemoved[i])); });
            add(What::Changed, d.pinsChanged.size(), [&](size_t i) { return PinLabel(PinOf(*a, d.pinsChanged[i].a)); });
            break;
        case Kind::Parts:
            add(What::Added, size_t(d.partsAdded.size()), [&](size_t i) { return d.partsAdded[qsizetype(i)]; });
            add(What::Removed, size_t(d.partsRemoved.size()), [&](size_t i) { return d.partsRemoved[qsizetype(i)]; });
            break;
        case Kind::Nets:
            add(What::Lost, size_t(d.coverage.lostNets.size()), [&](size_t i) { return d.coverage.lostNets[qsizetype(i)]; });
            add(What::Gained, size_t(d.coverage.gainedNets.size()),
                [&](size_t i) { return d.coverage.gainedNets[qsizetype(i)]; });
            break;
        }
    });
}

size_t DifferencesTableModel::RowTotal() const
{
    return rows_.size();
}

bool DifferencesTableModel::IsNumber(int column) const
{
    return (kind_ == Kind::Nails || kind_ == Kind::Pins) && column == Distance;
}

// For nail and pin tables only: any other kind would be read as pins. Parts and nets never ask,
// having no column past Difference.
std::optional<RecordRef> DifferencesTableModel::OnA(const Row& row) const
{
    const bool nails = kind_ == Kind::Nails;
    if (row.what == What::Removed)
        return (nails ? differences_->nailsRemoved : differences_->pinsRemoved)[row.index];
    if (row.what == What::Changed)
        return (nails ? differences_->nailsChanged : differences_->pinsChanged)[row.index].a;
    return std::nullopt;
}

// The counterpart of OnA: added rows are on B only, and changed rows are on both boards, each with
// its own RecordRef.
std::optional<RecordRef> DifferencesTableModel::OnB(const Row& row) const
{
    const bool nails = kind_ == Kind::Nails;
    if (row.what == What::Added)
        return (nails ? differences_->nailsAdded : differences_->pinsAdded)[row.index];
    if (row.what == What::Changed)
        return (nails ? differences_->nailsChanged : differences_->pinsChanged)[row.index].b;
    return std::nullopt;
}

QString DifferencesTableModel::FieldOn(const BoardContents& board, RecordRef ref, int column) const
{
    if (kind_ == Kind::Nails) {
        const NailRecord& nail = NailOf(board, ref);
        // FirstField is 5, so columns 5 to 8 become 0 to 3: side, net, type and grid.
        switch (column - FirstField) {
        case 0:
            return ref.top ? QStringLiteral("Top") : QStringLiteral("Bottom");
        case 1:
            return nail.netName;
        case 2:
            return nail.type;
        default:
            return nail.grid;
        }
    }
    const PinRecord& pin = PinOf(board, ref);
    // A pin has just two such columns, 5 for the layer and 6 for the net.
    return column == FirstField ? QString::number(pin.layer) : pin.net;
}

// A row on one board shows that board's text. A changed row shows both texts only if they differ,
// so a nail moved within its net names the net once.
QString DifferencesTableModel::Field(const Row& row, int column) const
{
    const std::optional<RecordRef> a = OnA(row), b = OnB(row);
    const QString onA = a ? FieldOn(*a_, *a, column) : QString();
    const QString onB = b ? FieldOn(*b_, *b, column) : QString();
    if (!a)
        return onB;
    if (!b || onA == onB)
        return onA;
    return onA + QStringLiteral(" \u2192 ") + onB;
}

// `id` is a position in rows_, not the row shown, which RowAt translates first.
QString DifferencesTableModel::TextAt(size_t id, int column) const
{
    const Row& row = rows_[id];
    switch (column) {
    case Name:
        return row.name;
    case Difference:
        switch (row.what) {
        case What::Added:
            return QStringLiteral("Added");
        case What::Removed:
            return QStringLiteral("Removed");
        case What::Lost:
            return QStringLiteral("No longer reached");
        case What::Gained:
            return QStringLiteral("Now reached");
        case What::Changed:
            // A record that differs in several ways has all of them listed, joined by commas.
            return ChangeNames((kind_ == Kind::Nails ? differences_->nailsChanged
                                                     : differences_->pinsChanged)[row.index]
                                   .changes)
                .join(QStringLiteral(", "));
        }
        return {};
    case Distance:
        return NumberText(id, column);
    case From:
    case To: {
        // From is the place on A and To the place on B, so an added row has an empty From and a
        // removed row an empty To.
        const std::optional<RecordRef> ref = column == From ? OnA(row) : OnB(row);
        if (!ref)
            return {};
        const BoardContents& board = column == From ? *a_ : *b_;
        return PlaceText(kind_ == Kind::Nails ? NailPlace(board, *ref) : PinPlace(board, *ref));
    }
    default:
        return Field(row, column);
    }
}

// The column is ignored because IsNumber allows Distance alone.
double DifferencesTableModel::NumberAt(size_t id, int) const
{
    // Rows on one board only have no distance and sort before every distance.
    const Row& row = rows_[id];
    if (row.what != What::Changed)
        return -1;
    return (kind_ == Kind::Nails ? differences_->nailsChanged : differences_->pinsChanged)[row.index].distance;
}

// The -1 of a row without a distance becomes blank, while a changed record that stayed in place
// shows "0". Six significant digits are kept: 0.1234567 reads "0.123457".
QString DifferencesTableModel::NumberText(size_t id, int column) const
{
    const double distance = NumberAt(id, column);
    return distance < 0 ? QString() : QString::number(distance, 'g', 6);
}

// The reference points into rows_ and holds only until Show next rebuilds the rows.
const QString& DifferencesTableModel::KeyAt(size_t id) const
{
    return rows_[id].name;
}
