// The generated floors: their layout from a seed, and their entry on the input pages with the
// design run.
#include "tests/e2e/floor_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "design/design_run.h"
#include "input/arm/balka_arm.h"
#include "input/arm/kolon_arm.h"
#include "input/arm/osi_tables.h"
#include "input/arm/plita_arm.h"
#include "input/working_arrays.h"
#include "platform/cp1251.h"
#include "records/input_records.h"
#include "tests/design/run_test_ui.h"
#include "tests/fixtures/floor_entry.h"
#include "tests/fixtures/memory_fields.h"

namespace {

// A small generator of its own (splitmix64), so that a seed gives the same floor whatever the
// standard library's distributions do.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(0x9E3779B97F4A7C15ull * (seed + 1)) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

// Millimetres rounded to a step.
int RoundTo(double mm, int step) { return static_cast<int>(std::lround(mm / step)) * step; }
// Metres as the grids take them: to the millimetre.
double Metres(double v) { return std::round(v * 1000.0) / 1000.0; }

std::string Text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The floor laid out in its own directions: u along the girders, v across them; a point of
// the plan is (u, v) when the girders run along X, else (v, u).
struct Layout {
    bool alongX;
    std::vector<double> us, vs;  // the grid lines across u (at u) and along u (at v)
    std::vector<double> lines;   // every line across u that carries a beam or a wall: the grid
                                 // lines and the secondary beams, ascending
    std::set<double> secondary;  // the u of the secondary beams

    double X(double u, double v) const { return alongX ? u : v; }
    double Y(double u, double v) const { return alongX ? v : u; }
};

// What stands on each straight piece of a line between two neighbouring nodes: the member's
// half width (mm) and whether it is a wall of masonry.
struct Piece {
    double half = 0;
    bool masonry = false;
};

class Builder {
public:
    explicit Builder(std::uint32_t seed) : r_(seed) { f_.seed = seed; }
    GeneratedFloor Build();

private:
    void Options();
    void Grid();
    void Walls();
    void Nodes();
    void WallRecords();
    void Columns();
    void Girders();
    void ContinuousBeams();
    void SecondaryBeams();
    void Slabs();
    void Holes();
    void Cuts();

    int Node(double u, double v) const {
        const auto found = nodeAt_.find({Metres(u), Metres(v)});
        return found == nodeAt_.end() ? 0 : found->second;
    }
    // A wall planned on an edge grid line: along u (on a girder line, at v) or across u (at u),
    // over the stretch from `from` to `to` of it.
    struct WallPlan {
        bool alongU;      // the wall runs along u (on a girder line) or along v
        double at;        // the line's v (along u) or u (across u)
        double from, to;  // its stretch along the line
        bool masonry;
        int thickness;
    };
    bool OnMasonry(double u, double v) const;
    void AddBeam(double u0, double v0, double u1, double v1, bool alongU, int h, int b, int kind,
                 int number);
    void Mark(double u0, double v0, double u1, double v1, double half, bool masonry);
    double Span(const std::vector<double>& points) const;

    Random r_;
    GeneratedFloor f_;
    Layout l_;
    std::vector<WallPlan> walls_;
    std::map<std::pair<double, double>, int> nodeAt_;                  // (u, v) -> node number
    std::map<std::pair<int, int>, Piece> pieces_;                      // node pair -> member
    std::map<std::tuple<int, int, int, int, int, int>, int> numbers_;  // secondary beam kinds
    int nextBeam_ = 1;
    int slabH_ = 180;
};

GeneratedFloor Builder::Build() {
    Options();
    Grid();
    Walls();
    Nodes();
    WallRecords();
    Columns();
    Girders();
    ContinuousBeams();
    SecondaryBeams();
    Slabs();
    Holes();
    Cuts();
    return f_;
}

void Builder::Options() {
    f_.slabBars = r_.Chance(50);
    l_.alongX = f_.girdersAlongX = r_.Chance(50);
    f_.beamOption = r_.Chance(25) ? 1 : 0;
    f_.columnOption = r_.Chance(25) ? 1 : 0;
    f_.format = r_.Chance(50) ? 2 : 1;
    f_.beamUp = r_.Chance(40);
    f_.dopShtamp = r_.Chance(40);
    slabH_ = 20 * r_.Int(7, 11);
}

// 2 to 8 grid lines each way, spans of 3 to 9 m in steps of 0.3 m; none, one or two secondary
// beams in each bay of the girders, as its length allows, and at least one on the floor.
void Builder::Grid() {
    for (std::vector<double>* axes : {&l_.us, &l_.vs}) {
        const int n = r_.Int(2, 8);
        double at = 0;
        axes->push_back(0);
        for (int i = 1; i < n; ++i) axes->push_back(Metres(at += 0.3 * r_.Int(10, 30)));
    }
    std::vector<int> counts;
    for (size_t i = 0; i + 1 < l_.us.size(); ++i) {
        const double span = l_.us[i + 1] - l_.us[i];
        counts.push_back(span >= 5.99 ? r_.Int(0, 2) : span >= 4.49 ? r_.Int(0, 1) : 0);
    }
    if (std::all_of(counts.begin(), counts.end(), [](int c) { return c == 0; })) {
        size_t longest = 0;
        for (size_t i = 1; i < counts.size(); ++i)
            if (l_.us[i + 1] - l_.us[i] > l_.us[longest + 1] - l_.us[longest]) longest = i;
        counts[longest] = 1;
    }
    for (size_t i = 0; i < counts.size(); ++i)
        for (int m = 1; m <= counts[i]; ++m)
            l_.secondary.insert(Metres(l_.us[i] + (l_.us[i + 1] - l_.us[i]) * m / (counts[i] + 1)));
    l_.lines = l_.us;
    l_.lines.insert(l_.lines.end(), l_.secondary.begin(), l_.secondary.end());
    std::sort(l_.lines.begin(), l_.lines.end());
    f_.axesX = l_.alongX ? l_.us : l_.vs;
    f_.axesY = l_.alongX ? l_.vs : l_.us;
}

// Up to two walls on edge grid lines, each over one bay or more of its line and on an edge of
// its own: reinforced concrete 200 or 250 mm, or masonry 380 or 510 mm.
void Builder::Walls() {
    const int count = r_.Chance(30) ? 0 : r_.Int(1, 2);
    std::vector<int> edges = {0, 1, 2, 3};
    for (int w = 0; w < count; ++w) {
        const int at = r_.Int(0, static_cast<int>(edges.size()) - 1);
        const int edge = edges[static_cast<size_t>(at)];
        edges.erase(edges.begin() + at);
        // Edges 0 and 1: the first and last girder lines (along u); 2 and 3 the first and last
        // grid lines across u.
        const bool alongU = edge < 2;
        const std::vector<double>& along = alongU ? l_.us : l_.vs;
        const std::vector<double>& across = alongU ? l_.vs : l_.us;
        const int n = static_cast<int>(along.size());
        const int first = r_.Int(0, n - 2);
        const int last = r_.Int(first + 1, n - 1);
        WallPlan plan{alongU,
                      edge % 2 == 0 ? across.front() : across.back(),
                      along[static_cast<size_t>(first)],
                      along[static_cast<size_t>(last)],
                      r_.Chance(50),
                      0};
        plan.thickness = plan.masonry ? (r_.Chance(50) ? 380 : 510) : (r_.Chance(50) ? 200 : 250);
        walls_.push_back(plan);
    }
}

bool Builder::OnMasonry(double u, double v) const {
    for (const WallPlan& w : walls_) {
        if (!w.masonry) continue;
        const double at = w.alongU ? v : u, along = w.alongU ? u : v;
        if (std::fabs(w.at - at) < 1e-6 && along >= w.from - 1e-6 && along <= w.to + 1e-6)
            return true;
    }
    return false;
}

// The nodes: every grid node and, on every girder line, the ends of the secondary beams;
// numbered along X row by row.
void Builder::Nodes() {
    std::vector<std::pair<double, double>> points;  // (y, x) to number them row by row
    std::map<std::pair<double, double>, std::pair<double, double>> uv;
    for (double v : l_.vs) {
        for (double u : l_.lines) {
            const std::pair<double, double> p{Metres(l_.Y(u, v)), Metres(l_.X(u, v))};
            points.push_back(p);
            uv[p] = {Metres(u), Metres(v)};
        }
    }
    std::sort(points.begin(), points.end());
    int n = 0;
    for (const auto& p : points) {
        f_.nodes.push_back({++n, p.second, p.first});
        nodeAt_[uv[p]] = n;
    }
}

// The walls as the wall page takes them: from the node at the start of the stretch to the node
// at its end.
void Builder::WallRecords() {
    int number = 0;
    for (const WallPlan& w : walls_) {
        const int start = w.alongU ? Node(w.from, w.at) : Node(w.at, w.from);
        const int end = w.alongU ? Node(w.to, w.at) : Node(w.at, w.to);
        f_.walls.push_back({++number, start, end, w.thickness, w.masonry});
    }
}

// A column on every grid node no wall stands on: the edges' and the inner ones' of their own
// size, square or round, marked by their size.
void Builder::Columns() {
    const std::vector<std::pair<int, int>> kinds = {
        {300, 300}, {400, 400}, {500, 500}, {400, 0}, {500, 0}};
    const std::pair<int, int> edge = r_.Pick(kinds), inner = r_.Pick(kinds);
    const double length = 0.3 * r_.Int(10, 14);
    std::map<std::pair<int, int>, int> marks;
    for (double v : l_.vs) {
        for (double u : l_.us) {
            bool onWall = false;
            for (const WallPlan& w : walls_) {
                const double at = w.alongU ? v : u, along = w.alongU ? u : v;
                onWall = onWall || (std::fabs(w.at - at) < 1e-6 && along >= w.from - 1e-6 &&
                                    along <= w.to + 1e-6);
            }
            if (onWall) continue;
            const bool isEdge =
                u == l_.us.front() || u == l_.us.back() || v == l_.vs.front() || v == l_.vs.back();
            const std::pair<int, int> size = isEdge ? edge : inner;
            const auto mark = marks.emplace(size, static_cast<int>(marks.size()) + 1).first->second;
            f_.columns.push_back({mark, Node(u, v), size.first, size.second, length});
        }
    }
    for (const auto& [size, mark] : marks) {
        const double area =
            size.second ? size.first * size.second : 0.785 * size.first * size.first;
        // 0.4 to 0.8 % of the section a face pair, to the 0.5 cm2.
        f_.columnArms.push_back(
            {mark, std::max(3.0, std::round(area * 0.0001 * r_.Int(4, 8) / 10 * 2) / 2),
             0.1 * r_.Int(3, 8), Metres(length / 2)});
    }
    std::sort(f_.columnArms.begin(), f_.columnArms.end(),
              [](const auto& a, const auto& b) { return a.mark < b.mark; });
}

double Builder::Span(const std::vector<double>& points) const {
    double span = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) span = std::max(span, points[i + 1] - points[i]);
    return span;
}

void Builder::Mark(double u0, double v0, double u1, double v1, double half, bool masonry) {
    const int a = Node(u0, v0), b = Node(u1, v1);
    pieces_[{std::min(a, b), std::max(a, b)}] = Piece{half, masonry};
}

// One beam from (u0, v0) to (u1, v1) along u or along v: its areas by its section and its
// longest span, and its bearing on a masonry wall at an end that stands on one.
void Builder::AddBeam(double u0, double v0, double u1, double v1, bool alongU, int h, int b,
                      int kind, int number) {
    GeneratedFloor::Beam beam;
    beam.number = number;
    beam.start = Node(u0, v0);
    beam.end = Node(u1, v1);
    beam.h = h;
    beam.b = b;
    beam.kind = kind;
    beam.bearingStart = OnMasonry(u0, v0) ? 250 : 0;
    beam.bearingEnd = OnMasonry(u1, v1) ? 250 : 0;
    // The nodes on the beam, and of them those it bears on: the grid nodes (a column or a wall).
    const std::vector<double>& points = alongU ? l_.lines : l_.vs;
    const double a = alongU ? u0 : v0, z = alongU ? u1 : v1;
    std::vector<double> stations;
    for (double p : points) {
        if (p < a - 1e-6 || p > z + 1e-6) continue;
        stations.push_back(p);
        const bool grid = !alongU || std::find(l_.us.begin(), l_.us.end(), p) != l_.us.end();
        if (kind == 1 && grid) beam.supports.push_back(alongU ? Node(p, v0) : Node(u0, p));
    }
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        if (alongU) {
            Mark(stations[i], v0, stations[i + 1], v0, b / 2.0, false);
        } else {
            Mark(u0, stations[i], u0, stations[i + 1], b / 2.0, false);
        }
    }
    // 0.3 to 0.9 % of the section at the bottom, 0.2 to 0.6 % at the top, more on longer spans
    // and on girders; stirrups of 1.5 to 5 cm2/m.
    std::vector<double> supports;
    if (kind == 1) {
        for (double p : points)
            if (p >= a - 1e-6 && p <= z + 1e-6 &&
                std::find(l_.us.begin(), l_.us.end(), p) != l_.us.end())
                supports.push_back(p);
    } else {
        supports = stations;
    }
    const double span = Span(supports);
    const double section = b * (h - 60) / 100.0;  // cm2
    const double grow = 0.7 + 0.05 * span + (kind == 1 ? 0.2 : 0.0);
    beam.as1 = std::clamp(std::round(section * r_.Int(3, 9) / 1000.0 * grow * 2) / 2, 2.0, 24.0);
    beam.as2 = std::clamp(std::round(section * r_.Int(2, 6) / 1000.0 * grow * 2) / 2, 1.5, 20.0);
    beam.asw = 0.5 * r_.Int(3, 10);
    // The top cover holds the two layers of top bars over an inner support and the slab's top
    // bars crossing over the beam, more as the bars grow.
    beam.cover2 = (beam.as2 <= 8 ? 70 : beam.as2 <= 14 ? 75 : 85) + 5 * r_.Int(0, 1);
    beam.mesh = kind == 0 && r_.Chance(5);
    f_.beams.push_back(beam);
}

// The girders on every line along u, kind 1 where secondary beams frame into them; a wall on
// an edge line takes its stretch, and the rest of the line runs on in line with it.
void Builder::Girders() {
    const int h = std::clamp(RoundTo(Span(l_.us) * 1000 / 10, 50), 500, 900);
    const int b = h >= 700 ? 400 : (r_.Chance(50) ? 300 : 350);
    for (double v : l_.vs) {
        std::vector<std::pair<double, double>> runs = {{l_.us.front(), l_.us.back()}};
        for (const WallPlan& w : walls_) {
            if (!w.alongU || std::fabs(w.at - v) > 1e-6) continue;
            runs = {{l_.us.front(), w.from}, {w.to, l_.us.back()}};
            for (double p : l_.lines)
                if (p >= w.from - 1e-6 && p < w.to - 1e-6) {
                    const auto next = *std::upper_bound(l_.lines.begin(), l_.lines.end(), p + 1e-6);
                    Mark(p, v, next, v, w.thickness / 2.0, w.masonry);
                }
        }
        for (const auto& [from, to] : runs) {
            if (to - from < 1e-6) continue;
            bool carries = false;
            for (double s : l_.secondary) carries = carries || (s > from && s < to);
            AddBeam(from, v, to, v, true, h, b, carries ? 1 : 0, nextBeam_++);
        }
    }
}

// The continuous beams on every grid line across u, over the columns; a wall the same way.
void Builder::ContinuousBeams() {
    const int h = std::clamp(RoundTo(Span(l_.vs) * 1000 / 12, 50), 400, 800);
    const int b = h >= 600 ? 300 : 250;
    for (double u : l_.us) {
        std::vector<std::pair<double, double>> runs = {{l_.vs.front(), l_.vs.back()}};
        for (const WallPlan& w : walls_) {
            if (w.alongU || std::fabs(w.at - u) > 1e-6) continue;
            runs = {{l_.vs.front(), w.from}, {w.to, l_.vs.back()}};
            for (size_t j = 0; j + 1 < l_.vs.size(); ++j)
                if (l_.vs[j] >= w.from - 1e-6 && l_.vs[j + 1] <= w.to + 1e-6)
                    Mark(u, l_.vs[j], u, l_.vs[j + 1], w.thickness / 2.0, w.masonry);
        }
        for (const auto& [from, to] : runs)
            if (to - from > 1e-6) AddBeam(u, from, u, to, false, h, b, 0, nextBeam_++);
    }
}

// The secondary beams: one span each between neighbouring girders (or a wall in a girder's
// place); beams of one length, section and bearings share a number.
void Builder::SecondaryBeams() {
    const int h = std::clamp(RoundTo(Span(l_.vs) * 1000 / 15, 50), 350, 600);
    const int b = h >= 500 ? 250 : 200;
    for (double u : l_.secondary) {
        for (size_t j = 0; j + 1 < l_.vs.size(); ++j) {
            const double v0 = l_.vs[j], v1 = l_.vs[j + 1];
            const int length = static_cast<int>(std::lround((v1 - v0) * 1000));
            const auto key = std::make_tuple(length, h, b, OnMasonry(u, v0) ? 1 : 0,
                                             OnMasonry(u, v1) ? 1 : 0, 0);
            const auto found = numbers_.find(key);
            const bool shared = found != numbers_.end();
            const int number = shared ? found->second : nextBeam_++;
            numbers_[key] = number;
            const size_t before = f_.beams.size();
            AddBeam(u, v0, u, v1, false, h, b, 0, number);
            if (shared) {
                // One number, one set of areas: those of the first beam of the number.
                for (const GeneratedFloor::Beam& other : f_.beams) {
                    if (other.number != number || &other == &f_.beams[before]) continue;
                    f_.beams[before].as1 = other.as1;
                    f_.beams[before].as2 = other.as2;
                    f_.beams[before].asw = other.asw;
                    f_.beams[before].cover2 = other.cover2;
                    f_.beams[before].mesh = other.mesh;
                    break;
                }
            }
        }
    }
}

// A slab in every panel between the beams and walls, corners A to D from the top left
// clockwise; its bearing on a masonry wall under an edge; areas of 2 to 5 cm2/m.
void Builder::Slabs() {
    int number = 0;
    for (size_t j = 0; j + 1 < l_.vs.size(); ++j) {
        for (size_t k = 0; k + 1 < l_.lines.size(); ++k) {
            const double u0 = l_.lines[k], u1 = l_.lines[k + 1], v0 = l_.vs[j], v1 = l_.vs[j + 1];
            const double xs[2] = {l_.X(u0, v0), l_.X(u1, v1)}, ys[2] = {l_.Y(u0, v0), l_.Y(u1, v1)};
            const double x0 = std::min(xs[0], xs[1]), x1 = std::max(xs[0], xs[1]);
            const double y0 = std::min(ys[0], ys[1]), y1 = std::max(ys[0], ys[1]);
            const auto node = [&](double x, double y) {
                return l_.alongX ? Node(x, y) : Node(y, x);
            };
            GeneratedFloor::Slab s;
            s.number = ++number;
            s.a = node(x0, y1);
            s.b = node(x1, y1);
            s.c = node(x1, y0);
            s.d = node(x0, y0);
            s.h = slabH_;
            const int edges[4][2] = {{s.a, s.b}, {s.b, s.c}, {s.c, s.d}, {s.d, s.a}};
            for (int e = 0; e < 4; ++e) {
                const auto piece = pieces_.find(
                    {std::min(edges[e][0], edges[e][1]), std::max(edges[e][0], edges[e][1])});
                if (piece != pieces_.end() && piece->second.masonry) s.bearing[e] = 120;
            }
            s.top = 0.5 * r_.Int(4, 10);
            s.bottom = 0.5 * r_.Int(4, 9);
            f_.slabs.push_back(s);
        }
    }
}

// One to three slabs (or none) with one or two holes each, round (200 to 800 mm) or rectangular
// (300 to 1500 mm a side), each inside the slab's clear panel 150 mm off its members, two
// holes of a slab each in its own half of it.
void Builder::Holes() {
    if (r_.Chance(15)) return;
    const int count = std::min<int>(r_.Int(1, 3), static_cast<int>(f_.slabs.size()));
    std::set<int> chosen;
    while (static_cast<int>(chosen.size()) < count)
        chosen.insert(r_.Int(0, static_cast<int>(f_.slabs.size()) - 1));
    std::map<int, GeneratedFloor::Node> nodes;
    for (const GeneratedFloor::Node& n : f_.nodes) nodes[n.number] = n;
    for (int index : chosen) {
        const GeneratedFloor::Slab& s = f_.slabs[static_cast<size_t>(index)];
        const auto half = [&](int p, int q) {
            const auto found = pieces_.find({std::min(p, q), std::max(p, q)});
            return found == pieces_.end() ? 0.0 : found->second.half;
        };
        // The clear panel from the slab's left and bottom sides (mm).
        const double width = (nodes[s.b].x - nodes[s.a].x) * 1000;
        const double height = (nodes[s.a].y - nodes[s.d].y) * 1000;
        const double left = half(s.d, s.a) + 150, right = width - half(s.b, s.c) - 150;
        const double bottom = half(s.c, s.d) + 150, top = height - half(s.a, s.b) - 150;
        const bool two = r_.Chance(40);
        const bool splitX = right - left >= top - bottom;
        for (int h = 0; h < (two ? 2 : 1); ++h) {
            double l = left, rt = right, b = bottom, t = top;
            if (two) {
                const double middle = splitX ? (left + right) / 2 : (bottom + top) / 2;
                (splitX ? (h == 0 ? rt : l) : (h == 0 ? t : b)) = middle + (h == 0 ? -100 : 100);
            }
            const double w = rt - l, ht = t - b;
            if (r_.Chance(40)) {
                // Round: drawn about (Cx, Cy), checked from Cx to Cx + d.
                const int d = std::min(RoundTo(std::min(w, ht) * 0.4, 50), 100 * r_.Int(2, 8));
                if (d < 200) continue;
                const int cx = RoundTo(l + d / 2.0 + r_.Int(0, 100) * (w - 1.5 * d) / 100, 10);
                const int cy = RoundTo(b + d / 2.0 + r_.Int(0, 100) * (ht - 1.5 * d) / 100, 10);
                f_.holes.push_back({s.number, cx, cy, d, 0, 0});
            } else {
                const int dx = std::min(RoundTo(w * 0.45, 50), 100 * r_.Int(3, 15));
                const int dy = std::min(RoundTo(ht * 0.45, 50), 100 * r_.Int(3, 15));
                if (dx < 300 || dy < 300) continue;
                const int cx = RoundTo(l + r_.Int(0, 100) * (w - dx) / 100, 10);
                const int cy = RoundTo(b + r_.Int(0, 100) * (ht - dy) / 100, 10);
                f_.holes.push_back({s.number, cx, cy, 0, dx, dy});
            }
        }
    }
}

// One to three cuts through the middles of bays: across the whole plan, or from one grid line
// to another.
void Builder::Cuts() {
    const int count = r_.Int(1, 3);
    for (int c = 1; c <= count; ++c) {
        const bool atY = r_.Chance(50);
        const std::vector<double>& across = atY ? f_.axesY : f_.axesX;
        const std::vector<double>& along = atY ? f_.axesX : f_.axesY;
        const int bay = r_.Int(0, static_cast<int>(across.size()) - 2);
        GeneratedFloor::Cut cut{
            c, atY,
            Metres((across[static_cast<size_t>(bay)] + across[static_cast<size_t>(bay) + 1]) / 2),
            0, 0};
        if (along.size() > 2 && r_.Chance(40)) {
            const int first = r_.Int(0, static_cast<int>(along.size()) - 2);
            const int last = r_.Int(first + 1, static_cast<int>(along.size()) - 1);
            cut.start = along[static_cast<size_t>(first)];
            cut.end = along[static_cast<size_t>(last)];
        }
        f_.cuts.push_back(cut);
    }
}

// Entering -------------------------------------------------------------------------------------

// Half an area, to the 0.5 cm2 above.
double Half(double area) { return std::ceil(area) / 2; }

// The axes on the two pages of the axes sheet: each step a row of its own.
void EnterAxes(const GeneratedFloor& floor, EnteredFloor& e) {
    MemoryFields hf, vf;
    OsiPage hor(true, hf);
    OsiPage ver(false, vf);
    hor.Init();
    ver.Init();
    const auto fill = [&](OsiPage& page, MemoryFields& f, const std::vector<double>& axes,
                          int naming) {
        page.Activate();
        f.SetText(kOsiOrigin, "0");
        f.SetSelection(kOsiNaming, naming);
        for (size_t i = 1; i < axes.size(); ++i) {
            const int row = static_cast<int>(i);
            if (!page.grid().EditCell(1, row, Text(Metres(axes[i] - axes[i - 1]))) ||
                !page.grid().EditCell(2, row, "1"))
                e.problems.push_back("axis step " + std::to_string(row));
        }
        page.StoreIntoProject();
    };
    fill(hor, hf, floor.axesY, 0);  // letters at the Y of the horizontal axes
    fill(ver, vf, floor.axesX, 1);  // numbers at the X of the vertical ones
}

void EnterElements(const GeneratedFloor& floor, FloorEntry& entry) {
    const auto rows = [&](ElementKind kind, const std::vector<std::vector<std::string>>& cells) {
        return entry.Page(kind, [&](Grid& g) {
            for (size_t r = 0; r < cells.size(); ++r) {
                int col = 1;
                for (const std::string& cell : cells[r])
                    if (!g.EditCell(col++, static_cast<int>(r) + 1, cell))
                        entry.Problem("page " + std::to_string(static_cast<int>(kind)) + " row " +
                                      std::to_string(r + 1));
            }
        });
    };
    std::vector<std::vector<std::string>> nodes, columns, beams, walls, slabs, holes;
    for (const auto& n : floor.nodes)
        nodes.push_back({"0", "0", Text(n.number), Text(n.x), Text(n.y)});
    for (const auto& c : floor.columns)
        columns.push_back({"0", "0", Text(c.mark), Text(c.node), Text(c.hx), Text(c.hy), "0", "0",
                           Text(c.length)});
    for (const auto& b : floor.beams)
        beams.push_back({"0", "0", Text(b.number), Text(b.start), Text(b.end), Text(b.h), Text(b.b),
                         "0", Text(b.bearingStart), Text(b.bearingEnd)});
    for (const auto& w : floor.walls)
        walls.push_back({"0", "0", Text(w.number), Text(w.start), Text(w.end), Text(w.thickness),
                         "0", w.masonry ? "1" : "0"});
    for (const auto& s : floor.slabs)
        slabs.push_back({"0", "0", Text(s.number), Text(s.a), Text(s.b), Text(s.c), Text(s.d),
                         Text(s.h), Text(s.bearing[0]), Text(s.bearing[1]), Text(s.bearing[2]),
                         Text(s.bearing[3])});
    for (const auto& h : floor.holes)
        holes.push_back(
            {"0", "0", Text(h.slab), Text(h.cx), Text(h.cy), Text(h.d), Text(h.dx), Text(h.dy)});
    const bool entered =
        rows(ElementKind::Uzel, nodes) && rows(ElementKind::Kolon, columns) &&
        rows(ElementKind::Balka, beams) && (walls.empty() || rows(ElementKind::Stena, walls)) &&
        rows(ElementKind::Plita, slabs) && (holes.empty() || rows(ElementKind::Dira, holes));
    if (!entered) entry.Problem("an element page refused to close");
}

// A reinforcement page gone through as an engineer does: shown, `before` done, each entry of
// its list (`list`) chosen in turn (`change`) and `each` done with the floor's record of the
// entry's number (`current`; `key` of the records), then left. What it refuses is a problem.
template <class Page, class Record>
void ThroughPage(Page& page, MemoryFields& f, FloorEntry& entry, const std::string& what, int list,
                 void (Page::*change)(), const std::function<int()>& current,
                 const std::vector<Record>& records, int Record::*key,
                 const std::function<void()>& before,
                 const std::function<void(const Record&, int)>& each) {
    if (!page.Init() || page.Activate(false) != Page::Activation::Shown) {
        entry.Problem(what + " reinforcement page");
        return;
    }
    before();
    for (int i = 0; i < page.EntryCount(); ++i) {
        if (i > 0) {
            f.SetSelection(list, i);
            (page.*change)();
        }
        const int number = current();
        const auto record = std::find_if(records.begin(), records.end(),
                                         [&](const Record& r) { return r.*key == number; });
        if (record == records.end()) {
            entry.Problem(what + " " + std::to_string(number) + " is not the floor's");
            continue;
        }
        each(*record, number);
    }
    if (!page.Leave(false, false)) entry.Problem(what + " reinforcement page refused to close");
}

// The beams' page: each beam number shown in turn, a girder's kind and supports applied first,
// then its covers, mesh and areas at every point of every span: the bottom area in the middle
// of each span, half of it by the supports; the top area by the supports, half of it in the
// middle.
void EnterBeamAreas(const GeneratedFloor& floor, FloorEntry& entry) {
    MemoryFields f;
    ArmBalMPage page(f);
    const auto each = [&](const GeneratedFloor::Beam& beam, int number) {
        const std::string name = "beam " + std::to_string(number);
        if (beam.kind == 1) {
            std::string supports;
            for (int n : beam.supports) supports += Text(n) + " ";
            page.SetBeamKind(1);
            f.SetText(kArmBalSupports, supports);
            if (!page.Apply()) entry.Problem(name + " supports");
        }
        if (beam.mesh) {
            f.SetChecked(kArmBalMesh, true);
            page.SetMesh(true);
        }
        f.SetText(kArmBalCover2, Text(beam.cover2));
        Grid& g = page.grid();
        const int segments = std::max<int>(1, page.Current().segments);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            const int s = (r - 1) % segments;
            const bool middle = s != 0 && s != segments - 1;
            const double as1 = middle ? beam.as1 : Half(beam.as1);
            const double as2 = middle ? Half(beam.as2) : beam.as2;
            if (!g.EditCell(4, r, Text(as1)) || !g.EditCell(5, r, Text(as2)) ||
                !g.EditCell(6, r, Text(beam.asw)) || !g.EditCell(7, r, Text(beam.asw)))
                entry.Problem(name + " areas");
        }
    };
    ThroughPage<ArmBalMPage, GeneratedFloor::Beam>(
        page, f, entry, "beam", kArmBalList, &ArmBalMPage::ChangeBeam,
        [&] { return static_cast<int>(page.Current().beamNumber); }, floor.beams,
        &GeneratedFloor::Beam::number, [&] { page.SetOption(floor.beamOption); }, each);
}

// The slabs' page: the slab reinforcement of the floor, then each slab's top areas along its
// four edges and its bottom areas in the field.
void EnterSlabAreas(const GeneratedFloor& floor, FloorEntry& entry) {
    MemoryFields f;
    ArmPlitPage page(f);
    const auto each = [&](const GeneratedFloor::Slab& slab, int number) {
        Grid& g = page.grid();
        bool ok = true;
        for (int edge = 1; edge <= 4; ++edge)
            ok = ok && g.EditCell(5, edge, Text(slab.top)) && g.EditCell(7, edge, Text(slab.top));
        ok = ok && g.EditCell(6, 5, Text(slab.bottom)) && g.EditCell(8, 5, Text(slab.bottom));
        if (!ok) entry.Problem("slab " + std::to_string(number) + " areas");
    };
    ThroughPage<ArmPlitPage, GeneratedFloor::Slab>(
        page, f, entry, "slab", kArmPlitList, &ArmPlitPage::ChangeSlab,
        [&] {
            return static_cast<int>(page.copy()[static_cast<size_t>(page.CurrentSlab())].number);
        },
        floor.slabs, &GeneratedFloor::Slab::number,
        [&] { page.SetArmKind(floor.slabBars ? 1 : 0); }, each);
}

// The columns' page: the column option of the floor, then each mark's areas and ties over its
// two segments.
void EnterColumnAreas(const GeneratedFloor& floor, FloorEntry& entry) {
    MemoryFields f;
    ArmKolMPage page(f);
    const auto each = [&](const GeneratedFloor::ColumnArm& arm, int mark) {
        Grid& g = page.grid();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!g.EditCell(1, r, Text(arm.as)) || !g.EditCell(2, r, Text(arm.as)) ||
                !g.EditCell(3, r, Text(arm.asw)) || !g.EditCell(4, r, Text(arm.asw)) ||
                !g.EditCell(5, r, Text(arm.segment)))
                entry.Problem("column " + std::to_string(mark) + " areas");
        }
    };
    ThroughPage<ArmKolMPage, GeneratedFloor::ColumnArm>(
        page, f, entry, "column", kArmKolList, &ArmKolMPage::ChangeColumn,
        [&] { return static_cast<int>(page.Current().columnNumber); }, floor.columnArms,
        &GeneratedFloor::ColumnArm::mark, [&] { page.SetOption(floor.columnOption); }, each);
}

}  // namespace

GeneratedFloor GenerateFloor(std::uint32_t seed) { return Builder(seed).Build(); }

std::string GeneratedFloor::Summary() const {
    int girders = 0, masonry = 0, round = 0, twoHoles = 0;
    std::map<int, int> holesOf;
    for (const Beam& b : beams) girders += b.kind == 1;
    for (const Wall& w : walls) masonry += w.masonry;
    for (const Column& c : columns) round += c.hy == 0;
    for (const Hole& h : holes) twoHoles += ++holesOf[h.slab] == 2;
    char text[512];
    std::snprintf(text, sizeof text,
                  "seed %u: %zu x %zu axes, girders along %s, %zu nodes, %zu columns (%d round), "
                  "%zu beams (%d girders), %zu walls (%d masonry), %zu slabs, %zu holes (%d slabs "
                  "with two), %zu cuts; %s, A%d%s%s%s%s",
                  seed, axesX.size(), axesY.size(), girdersAlongX ? "X" : "Y", nodes.size(),
                  columns.size(), round, beams.size(), girders, walls.size(), masonry, slabs.size(),
                  holes.size(), twoHoles, cuts.size(), slabBars ? "separate bars" : "meshes",
                  format == 2 ? 3 : 4, beamOption ? ", largest areas" : "",
                  columnOption ? ", column bars" : "", beamUp ? ", BeamUp" : "",
                  dopShtamp ? ", DopShtamp" : "");
    return text;
}

EnteredFloor EnterGeneratedFloor(const GeneratedFloor& floor, const std::string& name) {
    EnteredFloor e;
    e.folder = StartFloorProject(name, "Generated floor");
    EnterAxes(floor, e);
    FloorEntry entry;
    entry.MainPage();
    EnterElements(floor, entry);
    if (entry.problems.empty()) {
        EnterBeamAreas(floor, entry);
        EnterSlabAreas(floor, entry);
        EnterColumnAreas(floor, entry);
    }
    e.problems.insert(e.problems.end(), entry.problems.begin(), entry.problems.end());
    if (!e.problems.empty()) return e;
    TestRunUi run;
    run.mainActive = true;
    StartDesign(run);
    for (const auto& box : run.boxes) e.runBoxes.push_back(box.first);
    e.runErrors = run.errorBoxes;
    std::ifstream in(e.folder / "floor.P95", std::ios::binary);
    e.messages = Cp1251ToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
    e.ok = std::filesystem::exists(e.folder / "floor.F95") && run.errorBoxes.empty() &&
           e.runBoxes.size() == 1 && e.runBoxes[0] == " КОНСТРУИРОВАНИЕ ЗАКОНЧЕНО." &&
           e.messages.empty();
    return e;
}

void EndGeneratedFloor(const EnteredFloor& entered) { EndFloorProject(entered.folder); }
