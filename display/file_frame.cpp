// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/file_frame.h"
#include <algorithm>
#include <cmath>
#include <complex>

namespace {
using Complex = std::complex<double>;

template <auto Records> size_t CountOf(const BoardModel& m)
{
    return (m.*Records).size();
}

template <auto Records> Complex PointOf(const BoardModel& m, size_t i)
{
    return {(m.*Records)[i].x, (m.*Records)[i].y};
}

// Each array of points, in the order of PointArray.
struct PointsOfArray {
    PointArray array;
    size_t (*count)(const BoardModel&);
    Complex (*at)(const BoardModel&, size_t);
    bool LoadedEmptyArrays::*loadedEmpty; // set when its one element stands for nothing
};
constexpr PointsOfArray Arrays[] = {
    {PointArray::Outline, CountOf<&BoardModel::Outline>, PointOf<&BoardModel::Outline>, nullptr},
    {PointArray::TopPins, CountOf<&BoardModel::TopPins>, PointOf<&BoardModel::TopPins>,
     &LoadedEmptyArrays::TopPins},
    {PointArray::BottomPins, CountOf<&BoardModel::BottomPins>, PointOf<&BoardModel::BottomPins>,
     &LoadedEmptyArrays::BottomPins},
    {PointArray::TopNails, CountOf<&BoardModel::TopNails>, PointOf<&BoardModel::TopNails>,
     &LoadedEmptyArrays::TopNails},
    {PointArray::BottomNails, CountOf<&BoardModel::BottomNails>, PointOf<&BoardModel::BottomNails>,
     &LoadedEmptyArrays::BottomNails},
};

const PointsOfArray& ArrayOf(PointArray array)
{
    return Arrays[size_t(array)];
}

std::optional<Complex> Stored(const BoardModel& m, const FileFrame::Anchor& a)
{
    const PointsOfArray& array = ArrayOf(a.array);
    if (a.index >= array.count(m))
        return std::nullopt;
    return array.at(m, a.index);
}

// The point farthest from c, over the outline first: it is short, and on any board but a
// degenerate one it holds the point wanted. Nothing when every point lies at c.
std::optional<FileFrame::Anchor> Farthest(const BoardModel& m, Complex c)
{
    std::optional<FileFrame::Anchor> best;
    double farthest = 0;
    for (const PointsOfArray& array : Arrays) {
        if (best && array.array != PointArray::Outline)
            break;
        for (size_t i = 0, n = array.count(m); i < n; ++i) {
            const Complex p = array.at(m, i);
            if (const double d = std::abs(p - c); d > farthest) {
                farthest = d;
                best = FileFrame::Anchor{array.array, i, p.real(), p.imag()};
            }
        }
    }
    return best;
}

// The view since the load: q = centre + a * (p - load centre), the difference mirrored
// first when the board has been turned an odd number of times.
struct ViewChange {
    Complex loadCentre, centre, a;
    bool mirrored = false;
};

std::optional<ViewChange> Change(const BoardModel& m, const FileFrame& f)
{
    if (!f.valid)
        return std::nullopt;
    const std::optional<Complex> now = Stored(m, f.far);
    if (!now)
        return std::nullopt;
    ViewChange c;
    c.loadCentre = Complex(f.centreX, f.centreY);
    c.centre = Complex(m.CentreX, m.CentreY);
    c.mirrored = f.turns % 2 != 0;
    const Complex u = Complex(f.far.x, f.far.y) - c.loadCentre;
    c.a = (*now - c.centre) / (c.mirrored ? std::conj(u) : u);
    return c;
}

// The fewest decimals, up to 4, that write v exactly, allowing for a file that keeps
// its numbers in single precision.
int DecimalsOf(double v)
{
    double t = v;
    for (int d = 0; d < 4; ++d, t *= 10)
        if (std::abs(t - std::round(t)) <= 1e-6 * std::max(1.0, std::abs(t)))
            return d;
    return 4;
}

// The points lie where the file put them, scaled: file units are x / scale, -y / scale.
int FileDecimals(const BoardModel& model, double scale)
{
    int decimals = 0;
    for (const PointsOfArray& array : Arrays) {
        if (array.loadedEmpty && model.LoadedEmpty.*array.loadedEmpty)
            continue;
        for (size_t i = 0, n = array.count(model); i < n && decimals < 4; ++i) {
            const Complex p = array.at(model, i);
            decimals = std::max({decimals, DecimalsOf(p.real() / scale), DecimalsOf(p.imag() / scale)});
        }
    }
    return decimals;
}
} // namespace

FileFrame TakeFileFrame(const BoardModel& model)
{
    FileFrame f;
    f.scale = model.BoardScale;
    f.centreX = model.CentreX;
    f.centreY = model.CentreY;
    if (!(f.scale > 0))
        return f;
    f.decimals = FileDecimals(model, f.scale);
    if (const std::optional<FileFrame::Anchor> far = Farthest(model, Complex(f.centreX, f.centreY))) {
        f.far = *far;
        f.valid = true;
    }
    return f;
}

std::optional<QPointF> FilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas)
{
    const std::optional<ViewChange> c = Change(model, frame);
    if (!c)
        return std::nullopt;
    const Complex w = (Complex(canvas.x(), canvas.y()) - c->centre) / c->a;
    const Complex p = c->loadCentre + (c->mirrored ? std::conj(w) : w);
    // The load puts file y upwards into canvas y downwards.
    return QPointF(p.real() / frame.scale, -p.imag() / frame.scale);
}

std::optional<QPointF> CanvasPoint(const BoardModel& model, const FileFrame& frame, QPointF file)
{
    const std::optional<ViewChange> c = Change(model, frame);
    if (!c)
        return std::nullopt;
    const Complex d = Complex(file.x() * frame.scale, -file.y() * frame.scale) - c->loadCentre;
    const Complex q = c->centre + c->a * (c->mirrored ? std::conj(d) : d);
    return QPointF(q.real(), q.imag());
}

QPointF StoredFilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas)
{
    return FilePoint(model, frame, canvas)
        .value_or(QPointF(frame.centreX / frame.scale, -frame.centreY / frame.scale));
}
