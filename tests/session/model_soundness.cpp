// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/session/model_soundness.h"
#include "board/marks.h"

#include <cmath>
#include <complex>
#include <set>

namespace {

using Point = std::complex<double>;

// The order of the calls is a contract: points carry no name, so the i-th file point is matched
// with the i-th stored point. A part box counts as two points, so 4 outline points and 1 part give
// 6 calls.
template <typename Fn> void ForEachStored(const BoardModel& m, Fn fn)
{
    for (const OutlinePoint& p : m.Outline)
        fn(p.x, p.y);
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (const PinRecord& p : *pins)
            fn(p.x, p.y);
    for (const auto* parts : {&m.TopParts, &m.BottomParts})
        for (const PartBox& b : *parts) {
            fn(b.x1, b.y1);
            fn(b.x2, b.y2);
        }
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (const NailRecord& n : *nails)
            fn(n.x, n.y);
}

std::vector<Point> Stored(const BoardModel& m)
{
    std::vector<Point> points;
    ForEachStored(m, [&](double x, double y) { points.emplace_back(x, y); });
    return points;
}

// The best similarity z -> a z + b (or a conj(z) + b when mirrored) from file to stored
// points, by least squares about the centroids.
struct Similarity {
    // The length of a is the scale and its angle the rotation; b is the shift.
    Point a, b;
    bool mirrored = false;
    Point operator()(Point z) const { return a * (mirrored ? std::conj(z) : z) + b; }
};

// Works relative to the centroids, which separates the shift from the turn and scale. For 0 and 1
// going to 0 and 2i, num is i and den 0.5, so a is 2i: twice the size and a quarter turn. Both
// lists must have the same length.
Similarity Fit(const std::vector<Point>& from, const std::vector<Point>& to, bool mirrored)
{
    Point cf, ct;
    for (size_t i = 0; i < from.size(); ++i) {
        cf += mirrored ? std::conj(from[i]) : from[i];
        ct += to[i];
    }
    cf /= double(from.size());
    ct /= double(from.size());
    Point num;
    double den = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const Point f = (mirrored ? std::conj(from[i]) : from[i]) - cf;
        num += std::conj(f) * (to[i] - ct);
        den += std::norm(f);
    }
    // When all the points coincide den is 0 and no scale can be told, so a falls back to 1 instead
    // of dividing by zero.
    const Point a = den > 0 ? num / den : Point(1);
    return {a, ct - a * cf, mirrored};
}

// Takes the largest distance, not a mean, so that one moved point is not averaged away among many.
double WorstMiss(const Similarity& t, const std::vector<Point>& from, const std::vector<Point>& to)
{
    double worst = 0;
    for (size_t i = 0; i < from.size(); ++i)
        worst = std::max(worst, std::abs(t(from[i]) - to[i]));
    return worst;
}

std::vector<Point> FileSide(const FilePoints& file)
{
    std::vector<Point> points;
    for (size_t i = 0; i < file.x.size(); ++i)
        points.emplace_back(file.x[i], file.y[i]);
    return points;
}

// Tries both kinds because a board seen from its other side is a reflection, which a z + b cannot
// express. On a tie, as with points on one line, the plain fit wins.
Similarity BestFit(const BoardModel& model, const FilePoints& file, double* miss)
{
    const std::vector<Point> from = FileSide(file), to = Stored(model);
    const Similarity plain = Fit(from, to, false), mirrored = Fit(from, to, true);
    const double missPlain = WorstMiss(plain, from, to), missMirrored = WorstMiss(mirrored, from, to);
    *miss = std::min(missPlain, missMirrored);
    return missPlain <= missMirrored ? plain : mirrored;
}

// Checks both directions: a listed index must exist and have a colour other than the plain one,
// and a record with another colour must be listed. Returns the first fault found, or an empty
// string.
template <typename Record>
QString ListFault(const char* name, const QString& list, const std::vector<Record>& records, int16_t normal)
{
    std::set<qsizetype> listed;
    for (qsizetype index : MarkEntries(list)) {
        if (index < 0 || index >= qsizetype(records.size()))
            return QStringLiteral("%1 lists %2, but there are %3 records").arg(name).arg(index).arg(records.size());
        if (records[size_t(index)].colour == normal)
            return QStringLiteral("%1 lists %2, whose colour is the plain %3").arg(name).arg(index).arg(normal);
        listed.insert(index);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        // A lone record with colour 0 passes unlisted, as a default element that was given no
        // colour.
        const bool defaultElement = records.size() == 1 && records[i].colour == 0;
        if (!listed.count(qsizetype(i)) && records[i].colour != normal && !defaultElement)
            return QStringLiteral("%1: record %2 has colour %3 but is not listed").arg(name).arg(i).arg(records[i].colour);
    }
    return {};
}

} // namespace

// Holds only before a pan, zoom or turn, since it undoes a scale and a flip of y but no shift. At
// scale 4000 a stored (8000, -4000) gives (2, 1).
FilePoints FilePointsAfterLoad(const BoardModel& model)
{
    // The load stores (x s, -y s) for a file point (x, y).
    FilePoints file;
    const double s = model.BoardScale;
    file.loadScale = model.BoardScale;
    ForEachStored(model, [&](double x, double y) {
        file.x.push_back(x / s);
        file.y.push_back(-y / s);
    });
    file.centreX = model.CentreX / s;
    file.centreY = -model.CentreY / s;
    return file;
}

// A true scale of 2010 against a BoardScale of 2000 gives 0.005. The point counts must match,
// which TransformFault checks.
double ScaleDrift(const BoardModel& model, const FilePoints& file)
{
    double miss = 0;
    const Similarity t = BestFit(model, file, &miss);
    return std::abs(std::abs(t.a) / model.BoardScale - 1);
}

QString TransformFault(const BoardModel& model, const FilePoints& file, double maxScaleDrift)
{
    // Must come first: the fit reads both lists with one index.
    if (Stored(model).size() != file.x.size())
        return QStringLiteral("the model holds %1 points, the file %2").arg(Stored(model).size()).arg(file.x.size());
    double miss = 0;
    const Similarity t = BestFit(model, file, &miss);
    const double scale = std::abs(t.a);
    // Every step rounds in double precision: allow a few ulps of the largest coordinate.
    double extent = 1;
    ForEachStored(model, [&](double x, double y) { extent = std::max({extent, std::abs(x), std::abs(y)}); });
    // A largest coordinate of 1e7 twips allows a miss of 0.01. The extent starts at 1, so the
    // tolerance cannot fall to zero.
    const double tolerance = 1e-9 * extent;
    if (!(miss <= tolerance))
        return QStringLiteral("a stored point is %1 twips from the common transform").arg(miss);
    const Point centre = t(Point(file.centreX, file.centreY));
    // Written as a negated <= so that a NaN is a fault too: a NaN among the stored points makes
    // the whole fit NaN, and the centre then fails here.
    if (!(std::abs(centre - Point(model.CentreX, model.CentreY)) <= tolerance))
        return QStringLiteral("the centre (%1, %2) is not the transformed file centre (%3, %4)")
            .arg(model.CentreX)
            .arg(model.CentreY)
            .arg(centre.real())
            .arg(centre.imag());
    // A separate check, because the points can agree perfectly with each other while BoardScale no
    // longer describes them.
    if (!(std::abs(scale / model.BoardScale - 1) <= maxScaleDrift))
        return QStringLiteral("the points are drawn at scale %1 but BoardScale is %2").arg(scale).arg(model.BoardScale);
    return {};
}

// Nails are held against the pin colour, as they have no plain colour of their own here. Of
// several faults, the first in this order is reported.
QString MarkFault(const BoardModel& m)
{
    for (const QString& fault : {ListFault("TopPinMarks", m.TopPinMarks, m.TopPins, m.PinColour),
                                 ListFault("BottomPinMarks", m.BottomPinMarks, m.BottomPins, m.PinColour),
                                 ListFault("TopPartMarks", m.TopPartMarks, m.TopParts, m.PartColour),
                                 ListFault("BottomPartMarks", m.BottomPartMarks, m.BottomParts, m.PartColour),
                                 ListFault("TopNailMarks", m.TopNailMarks, m.TopNails, m.PinColour),
                                 ListFault("BottomNailMarks", m.BottomNailMarks, m.BottomNails, m.PinColour)}) {
        if (!fault.isEmpty())
            return fault;
    }
    return {};
}
