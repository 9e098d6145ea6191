// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/file_frame.h"
#include <algorithm>
#include <cmath>
#include <complex>

namespace {
using Complex = std::complex<double>;

// Every pin, nail and outline point, with the array it is kept in and its index there.
template <typename Visit>
void ForEachAnchorPoint(const BoardModel& m, Visit&& visit)
{
    const auto each = [&](int array, const auto& records) {
        for (size_t i = 0; i < records.size(); ++i)
            visit(array, i, records[i].x, records[i].y);
    };
    each(0, m.Outline);
    each(1, m.TopPins);
    each(2, m.BottomPins);
    each(3, m.TopNails);
    each(4, m.BottomNails);
}

Complex Stored(const BoardModel& m, const FileFrame::Anchor& a)
{
    const auto at = [&](const auto& records) {
        return a.index < records.size() ? Complex(records[a.index].x, records[a.index].y) : Complex();
    };
    switch (a.array) {
    case 0:
        return at(m.Outline);
    case 1:
        return at(m.TopPins);
    case 2:
        return at(m.BottomPins);
    case 3:
        return at(m.TopNails);
    default:
        return at(m.BottomNails);
    }
}

double Cross(Complex a, Complex b)
{
    return a.real() * b.imag() - a.imag() * b.real();
}

// The anchor that scores highest, over the outline first: it is short, and on any board
// but a degenerate one it holds the points wanted. Score 0 everywhere: none found.
template <typename Score>
FileFrame::Anchor Best(const BoardModel& m, Score&& score)
{
    FileFrame::Anchor best;
    double bestScore = 0;
    const auto visit = [&](int array, size_t i, double x, double y) {
        const double s = score(Complex(x, y));
        if (s > bestScore) {
            bestScore = s;
            best = {array, i, x, y};
        }
    };
    for (size_t i = 0; i < m.Outline.size(); ++i)
        visit(0, i, m.Outline[i].x, m.Outline[i].y);
    if (best.array < 0)
        ForEachAnchorPoint(m, visit);
    return best;
}

// The view since the load: q = centre + a * (p - load centre), the difference mirrored
// first when the board has been turned an odd number of times.
struct ViewChange {
    Complex loadCentre, centre, a;
    bool mirrored = false;
};

ViewChange Change(const BoardModel& m, const FileFrame& f)
{
    ViewChange c;
    c.loadCentre = Complex(f.centreX, f.centreY);
    c.centre = Complex(m.CentreX, m.CentreY);
    const Complex u = Complex(f.far.x, f.far.y) - c.loadCentre;
    const Complex v = Stored(m, f.far) - c.centre;
    if (f.aside.array >= 0) {
        const double before = Cross(u, Complex(f.aside.x, f.aside.y) - c.loadCentre);
        const double now = Cross(v, Stored(m, f.aside) - c.centre);
        c.mirrored = (before > 0) != (now > 0);
    } else {
        c.mirrored = m.ShowingTop != f.showingTop;
    }
    c.a = v / (c.mirrored ? std::conj(u) : u);
    return c;
}

// Where a canvas point lay right after the load.
Complex AtLoad(const ViewChange& c, Complex q)
{
    const Complex w = (q - c.centre) / c.a;
    return c.loadCentre + (c.mirrored ? std::conj(w) : w);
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
} // namespace

FileFrame TakeFileFrame(const BoardModel& model)
{
    FileFrame f;
    f.scale = model.BoardScale;
    f.centreX = model.CentreX;
    f.centreY = model.CentreY;
    f.showingTop = model.ShowingTop;
    const Complex c(f.centreX, f.centreY);
    f.far = Best(model, [&](Complex p) { return std::abs(p - c); });
    if (f.far.array < 0)
        return f;
    const Complex u = Complex(f.far.x, f.far.y) - c;
    // Nearly on the line counts as on it: such a point would tell a mirror by rounding.
    const double least = 1e-6 * std::norm(u);
    f.aside = Best(model, [&](Complex p) {
        const double s = std::abs(Cross(u, p - c));
        return s > least ? s : 0.0;
    });
    f.valid = f.scale > 0;
    return f;
}

QPointF FilePoint(const BoardModel& model, const FileFrame& frame, QPointF canvas)
{
    Complex p(canvas.x(), canvas.y());
    double scale = model.BoardScale;
    if (frame.valid) {
        p = AtLoad(Change(model, frame), p);
        scale = frame.scale;
    }
    // The load puts file y upwards into canvas y downwards.
    return {p.real() / scale, -p.imag() / scale};
}

QPointF CanvasPoint(const BoardModel& model, const FileFrame& frame, QPointF file)
{
    if (!frame.valid)
        return {file.x() * model.BoardScale, -file.y() * model.BoardScale};
    const ViewChange c = Change(model, frame);
    const Complex d = Complex(file.x() * frame.scale, -file.y() * frame.scale) - c.loadCentre;
    const Complex q = c.centre + c.a * (c.mirrored ? std::conj(d) : d);
    return {q.real(), q.imag()};
}

int FileDecimals(const BoardModel& model, FileFrame& frame)
{
    if (frame.decimals >= 0)
        return frame.decimals;
    const LoadedEmptyArrays& empty = model.LoadedEmpty;
    const bool skip[] = {false, empty.TopPins, empty.BottomPins, empty.TopNails, empty.BottomNails};
    int decimals = 0;
    if (frame.valid) {
        const ViewChange c = Change(model, frame);
        ForEachAnchorPoint(model, [&](int array, size_t, double x, double y) {
            if (decimals == 4 || skip[array])
                return;
            const Complex p = AtLoad(c, Complex(x, y));
            decimals =
                std::max({decimals, DecimalsOf(p.real() / frame.scale), DecimalsOf(p.imag() / frame.scale)});
        });
    }
    frame.decimals = decimals;
    return decimals;
}
