// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture_check/segment_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t LeafSize = 4;

// The gap on each axis is 0 while the place is within the box's span, so a place inside gets 0.
// The result is never more than the distance to a segment in the box, which lets Nearest drop
// whole branches.
double BoxDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dy = std::max({y0 - y, 0.0, y - y1});
    return std::hypot(dx, dy);
}

} // namespace

double DistanceToSegment(double px, double py, const Segment& s)
{
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    const double length2 = dx * dx + dy * dy;
    // The place's projection along the segment, 0 at a and 1 at b; a segment of no length is taken
    // as the point a. For (0, 0) to (10, 0) and the place (13, 4), t is 1.3, held to 1, and the
    // distance is hypot(3, 4) = 5.
    double t = length2 > 0 ? ((px - s.ax) * dx + (py - s.ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.ax + t * dx), py - (s.ay + t * dy));
}

SegmentTree::SegmentTree(std::vector<Segment> segments) : segments_(std::move(segments))
{
    if (!segments_.empty())
        Build(0, uint32_t(segments_.size()));
}

// Reorders its range of segments_ in place, so a node needs only a first and a count to name its
// segments, and returns the node's index.
uint32_t SegmentTree::Build(uint32_t first, uint32_t count)
{
    // The slot is taken before the branches are built, which puts the root at 0. The box is filled
    // in a local copy, as the recursive calls grow nodes_ and may move it.
    const uint32_t at = uint32_t(nodes_.size());
    constexpr double far = std::numeric_limits<double>::infinity();
    nodes_.push_back({far, far, -far, -far, first, count});
    Node box = nodes_[at];
    for (uint32_t k = first; k < first + count; ++k) {
        const Segment& s = segments_[k];
        box.x0 = std::min({box.x0, s.ax, s.bx});
        box.y0 = std::min({box.y0, s.ay, s.by});
        box.x1 = std::max({box.x1, s.ax, s.bx});
        box.y1 = std::max({box.y1, s.ay, s.by});
    }
    if (count > LeafSize) {
        // Halved across the box's longer side, by the segments' middles.
        const bool across = box.x1 - box.x0 >= box.y1 - box.y0;
        // The sum of both ends is twice the middle and sorts the same.
        const auto middle = [across](const Segment& s) { return across ? s.ax + s.bx : s.ay + s.by; };
        const auto begin = segments_.begin() + first;
        // Split by count, not by position, so neither half is empty and the depth stays
        // logarithmic even when all middles are equal.
        std::nth_element(begin, begin + count / 2, begin + count,
                         [&](const Segment& a, const Segment& b) { return middle(a) < middle(b); });
        box.left = Build(first, count / 2);
        box.right = Build(first + count / 2, count - count / 2);
    }
    nodes_[at] = box;
    return at;
}

double SegmentTree::Nearest(double x, double y, double bound) const
{
    if (nodes_.empty())
        return bound;
    double best = bound;
    // Each step takes one node and pushes at most two, so the stack grows by one a level; halving
    // a 32-bit count down to 4 takes about 30 levels.
    uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[stack[--depth]];
        // A box exactly as far as the best cannot improve it. As best starts at the bound,
        // branches beyond the bound are dropped from the outset.
        if (BoxDistance(x, y, node.x0, node.y0, node.x1, node.y1) >= best)
            continue;
        if (node.count <= LeafSize) {
            for (uint32_t k = node.first; k < node.first + node.count; ++k)
                best = std::min(best, DistanceToSegment(x, y, segments_[k]));
            continue;
        }
        // The nearer branch last, so it is looked at first and narrows the search.
        const Node &l = nodes_[node.left], &r = nodes_[node.right];
        const bool leftNearer = BoxDistance(x, y, l.x0, l.y0, l.x1, l.y1) < BoxDistance(x, y, r.x0, r.y0, r.x1, r.y1);
        stack[depth++] = leftNearer ? node.right : node.left;
        stack[depth++] = leftNearer ? node.left : node.right;
    }
    return best;
}

uint32_t SegmentTree::Crossings(double x, double y, bool growing) const
{
    uint32_t crossings = 0;
    if (nodes_.empty())
        return crossings;
    uint32_t stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes_[stack[--depth]];
        // Only boxes the ray passes through.
        if (y < node.y0 || y > node.y1 || (growing ? node.x1 < x : node.x0 > x))
            continue;
        if (node.count <= LeafSize) {
            for (uint32_t k = node.first; k < node.first + node.count; ++k) {
                const Segment& s = segments_[k];
                // Passes over segments with both ends on one side of the ray, level ones among
                // them, so the division below is never by zero. A segment from y 0 to y 5 is
                // crossed at y = 0 but not at y = 5.
                if ((s.ay > y) == (s.by > y))
                    continue;
                const double at = s.ax + (y - s.ay) * (s.bx - s.ax) / (s.by - s.ay);
                // Strict both ways: a crossing exactly at x counts for neither direction.
                if (growing ? x < at : x > at)
                    ++crossings;
            }
            continue;
        }
        stack[depth++] = node.left;
        stack[depth++] = node.right;
    }
    return crossings;
}
