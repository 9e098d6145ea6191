// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outline's segments in a tree of boxes, to find the one nearest a place without
// measuring the rest: a branch whose box lies farther than the best found so far is left
// alone, so the search costs about the same for any clearance.
#include <cstdint>
#include <vector>

struct Segment {
    double ax, ay, bx, by;
};

double DistanceToSegment(double px, double py, const Segment& s);

class SegmentTree
{
public:
    explicit SegmentTree(std::vector<Segment> segments);
    // The distance from (x, y) to the nearest segment, when it is below `bound`; otherwise
    // `bound` or more.
    double Nearest(double x, double y, double bound) const;
    // How many segments the ray from (x, y) towards growing x, or falling x, crosses: a
    // segment's lower end counted as above the ray and its upper end not, so that a ray
    // through a corner counts it once and a level segment never.
    uint32_t Crossings(double x, double y, bool growing) const;

private:
    struct Node {
        double x0, y0, x1, y1; // the box round its segments
        uint32_t first, count; // its segments, when a leaf
        uint32_t left = 0, right = 0; // its branches, when not
    };
    uint32_t Build(uint32_t first, uint32_t count);

    std::vector<Segment> segments_;
    std::vector<Node> nodes_; // the root first
};
