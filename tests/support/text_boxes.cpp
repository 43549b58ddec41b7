// The boxes of the texts and the lines a sheet puts on a recording device, their legibility
// faults, and the list of open faults.
#include "tests/support/text_boxes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "platform/cp1251.h"
#include "tests/support/tree_folders.h"

namespace {

// Turns what a sheet draws into boxes and segments and judges its legibility from them. TextBoxDc
// hands a drawing call on to RecordingDc and then keeps the text's ink box or the line's segments.
// DeviceSheetFaults runs TextFaults first, because the texts that it passes are the input of
// RunTogether and StruckThrough. HoldAgainstOpenFaults works apart from the geometry: it compares
// found faults with a list on disk, or rewrites the check's share of that list. The geometry
// relies on one order of corners: foot start, foot end, top end, top start.
constexpr double kPi = 3.14159265358979323846;

// Turns the four text-space corners by the angle and flips v into device y. At 90 degrees the
// foot's end (right, 0) lands at (x, y - right), so the text climbs the sheet, and its top lies to
// the left, at x - up.
DeviceTextBox BoxAlong(const std::string& text, double x, double y, double left, double right,
                       double up, double down, double angle) {
    // Text space: u along the text, v up from the baseline; device y grows downward.
    const double c = std::cos(angle), s = std::sin(angle);
    DeviceTextBox b;
    b.text = text;
    const double uv[4][2] = {{left, -down}, {right, -down}, {right, up}, {left, up}};
    for (int i = 0; i < 4; ++i) {
        b.corners[i][0] = x + uv[i][0] * c - uv[i][1] * s;
        b.corners[i][1] = y - (uv[i][0] * s + uv[i][1] * c);
    }
    return b;
}

using Quad = std::array<std::array<double, 2>, 4>;

Quad QuadOf(const DeviceTextBox& b) {
    Quad q;
    for (int i = 0; i < 4; ++i) q[i] = {b.corners[i][0], b.corners[i][1]};
    return q;
}

// How deep two convex quadrilaterals overlap: the least overlap of their projections on the
// edge normals of both (0 or less when apart).
double SharedDepth(const Quad& a, const Quad& b) {
    // Starts above any real overlap, so the first usable edge normal replaces it. For convex
    // shapes one normal with a gap is enough to prove them apart, which is why the least value
    // decides.
    double depth = 1e300;
    for (const Quad* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const auto& p = (*q)[i];
            const auto& r = (*q)[(i + 1) % 4];
            double nx = r[1] - p[1], ny = p[0] - r[0];
            const double n = std::hypot(nx, ny);
            // An edge of no length has no normal; dividing by n would spoil the projections.
            if (n < 1e-9) continue;
            nx /= n;
            ny /= n;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pa = a[k][0] * nx + a[k][1] * ny;
                const double pb = b[k][0] * nx + b[k][1] * ny;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            // Ranges 0..10 and 7..20 share 3, while 0..10 and 12..20 give -2, the gap with its
            // sign turned. A small range inside a large one gives its own width.
            depth = std::min(depth, std::min(amax, bmax) - std::max(amin, bmin));
        }
    }
    return depth;
}

double SharedDepth(const DeviceTextBox& a, const DeviceTextBox& b) {
    return SharedDepth(QuadOf(a), QuadOf(b));
}

std::string Quoted(const DeviceTextBox& b) { return "'" + Cp1251ToUtf8(b.text) + "'"; }

// For messages only: the second string of a fault uses Quoted without the position, so it stays
// the same when the text shifts on the sheet.
std::string Where(const DeviceTextBox& b) {
    char at[64];
    std::snprintf(at, sizeof at, " at (%.0f, %.0f)", b.corners[0][0], b.corners[0][1]);
    return Quoted(b) + at;
}

std::string SourcePath(const char* file) {
    return (SourceFolder() / "tests" / "e2e" / file).string();
}

// A text's frame: its foot's start, the unit vectors along it and up from its foot (device
// coordinates), its ink's length and its height.
struct TextFrame {
    double o[2], d[2], n[2], length, height;
};

// Reads the directions off the corners, so it depends on BoxAlong's order: corner 0 is the origin,
// 1 the end of the foot, 3 the top above the origin.
TextFrame FrameOf(const DeviceTextBox& b) {
    TextFrame f;
    f.o[0] = b.corners[0][0];
    f.o[1] = b.corners[0][1];
    const double ax = b.corners[1][0] - f.o[0], ay = b.corners[1][1] - f.o[1];
    const double ux = b.corners[3][0] - f.o[0], uy = b.corners[3][1] - f.o[1];
    f.length = std::hypot(ax, ay);
    f.height = std::hypot(ux, uy);
    // A box without length or height still gets unit vectors, level and straight up the sheet
    // (device y -1), so nothing is divided by zero.
    f.d[0] = f.length > 0 ? ax / f.length : 1;
    f.d[1] = f.length > 0 ? ay / f.length : 0;
    f.n[0] = f.height > 0 ? ux / f.height : 0;
    f.n[1] = f.height > 0 ? uy / f.height : -1;
    return f;
}

// The length of the segment p-q inside a convex quadrilateral (either turning sense).
double LengthInside(const double p[2], const double q[2], const Quad& poly) {
    double area = 0;
    for (int i = 0; i < 4; ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % 4];
        area += a[0] * b[1] - b[0] * a[1];
    }
    // The shoelace sum is twice the signed area; only its sign is used, to make the inside of each
    // edge the positive side whichever way the corners turn.
    const double sense = area >= 0 ? 1.0 : -1.0;
    double t0 = 0, t1 = 1;
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    for (int i = 0; i < 4; ++i) {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % 4];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        // f is p's signed side of the edge and g its change from p to q, so the point at t lies
        // inside this edge while f + t * g >= 0.
        const double f = sense * (ex * (p[1] - a[1]) - ey * (p[0] - a[0]));
        const double g = sense * (ex * dy - ey * dx);
        // A segment parallel to the edge is either wholly outside it, which ends the search, or
        // not limited by it.
        if (std::fabs(g) < 1e-12) {
            if (f < 0) return 0;
            continue;
        }
        const double t = -f / g;
        // With g > 0 the segment comes in through this edge, otherwise it leaves. From (-5, 5) to
        // (15, 5) across a square 0..10, it enters at t = 0.25 and leaves at 0.75, so 10 of its 20
        // units are inside.
        if (g > 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 >= t1) return 0;
    }
    return (t1 - t0) * std::hypot(dx, dy);
}

// A spatial index of items by square cells.
class CellIndex {
public:
    // A cell size of zero or less would break the division in Cell, so 1 stands in for it.
    explicit CellIndex(double cell) : cell_(cell > 0 ? cell : 1) {}
    void Add(int item, double x0, double y0, double x1, double y1) {
        // An item is listed in each cell its box touches, so a search meeting the box in one cell
        // finds it. Large boxes therefore repeat across cells, and Near has to drop the repeats.
        for (long gx = Cell(x0); gx <= Cell(x1); ++gx)
            for (long gy = Cell(y0); gy <= Cell(y1); ++gy) cells_[Key(gx, gy)].push_back(item);
    }
    // The items of the cells a box covers, each once, in increasing order.
    std::vector<int> Near(double x0, double y0, double x1, double y1) const {
        // The answer is only a set of candidates that share a cell with the box; the callers still
        // measure the real distance or length.
        std::vector<int> out;
        for (long gx = Cell(x0); gx <= Cell(x1); ++gx) {
            for (long gy = Cell(y0); gy <= Cell(y1); ++gy) {
                const auto found = cells_.find(Key(gx, gy));
                if (found != cells_.end())
                    out.insert(out.end(), found->second.begin(), found->second.end());
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

private:
    // Floor, not a plain cast, which would put -0.5 and 0.5 into the same cell 0 and make that
    // cell twice as wide.
    long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    static long long Key(long gx, long gy) {
        // The mask keeps a negative gy in the low half; without it the sign bits would run over
        // gx.
        return (static_cast<long long>(gx) << 32) ^ static_cast<long long>(gy & 0xffffffff);
    }
    double cell_;
    std::unordered_map<long long, std::vector<int>> cells_;
};

bool HasDigit(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The faults of DeviceLegibilityFaults; `drawing` receives the texts of the drawing inside the
// frame, for the rules that need the lines.
std::vector<DeviceFault> TextFaults(const std::vector<DeviceTextBox>& boxes, const RECT& frame,
                                    int overlap, bool cells, bool margin,
                                    std::vector<const DeviceTextBox*>* inside) {
    std::vector<DeviceFault> faults;
    // The title block: from the cells to the frame's lower right corner.
    bool block = false;
    // Starts empty at the frame's lower right corner and grows left and up with each cell. Without
    // cells it stays empty, and `block` keeps it out of the rules.
    RECT title{frame.right, frame.bottom, frame.right, frame.bottom};
    for (const DeviceTextBox& b : boxes) {
        if (!b.cell) continue;
        block = true;
        title.left = std::min(title.left, b.rect.left);
        title.top = std::min(title.top, b.rect.top);
    }
    std::vector<const DeviceTextBox*> drawing;
    std::set<std::tuple<std::string, long, long>> seen;
    for (const DeviceTextBox& b : boxes) {
        if (b.cell) {
            // Only the width is compared, with `overlap` as slack. A cell's text never joins
            // `drawing`, so the frame and pair rules below do not see it, even with `cells` off.
            if (cells && (b.Left() < b.rect.left - overlap || b.Right() > b.rect.right + overlap))
                faults.push_back({"title block text " + Where(b) + " is wider than its cell",
                                  "title block text " + Quoted(b) + " is wider than its cell"});
            continue;
        }
        // The texts below the frame ("Копировал", the format) are the sheet's edge, those wholly
        // beside it the margin columns'.
        if (b.Top() >= frame.bottom - overlap) continue;
        // With `margin` off, texts beside the frame stay in and are reported as crossing it.
        if (margin && (b.Right() <= frame.left + overlap || b.Left() >= frame.right - overlap ||
                       b.Bottom() <= frame.top + overlap))
            continue;
        // The same text drawn again at the same rounded point counts once; otherwise the copy
        // would be reported as lying over the first.
        if (!seen.insert({b.text, std::lround(b.corners[0][0]), std::lround(b.corners[0][1])})
                 .second)
            continue;
        drawing.push_back(&b);
    }
    DeviceTextBox titleBox;
    titleBox.corners[0][0] = titleBox.corners[3][0] = title.left;
    titleBox.corners[1][0] = titleBox.corners[2][0] = title.right;
    titleBox.corners[0][1] = titleBox.corners[1][1] = title.bottom;
    titleBox.corners[2][1] = titleBox.corners[3][1] = title.top;
    for (const DeviceTextBox* b : drawing) {
        // One text gets at most one of these two faults, and only a text with neither goes on to
        // `inside`.
        if (b->Left() < frame.left - overlap || b->Right() > frame.right + overlap ||
            b->Top() < frame.top - overlap || b->Bottom() > frame.bottom + overlap) {
            faults.push_back({Where(*b) + " crosses the frame", Quoted(*b) + " crosses the frame"});
        } else if (block && SharedDepth(*b, titleBox) > overlap) {
            faults.push_back(
                {Where(*b) + " enters the title block", Quoted(*b) + " enters the title block"});
        } else if (inside) {
            inside->push_back(b);
        }
    }
    // Pairs through a sort by the left edge: a box meets only those that start before it ends.
    std::sort(drawing.begin(), drawing.end(),
              [](const DeviceTextBox* a, const DeviceTextBox* b) { return a->Left() < b->Left(); });
    // The pair rule covers all of `drawing`, so a text already reported for the frame or the title
    // block can still be reported for lying over another.
    for (size_t i = 0; i < drawing.size(); ++i) {
        for (size_t j = i + 1; j < drawing.size() && drawing[j]->Left() < drawing[i]->Right();
             ++j) {
            const DeviceTextBox& a = *drawing[i];
            const DeviceTextBox& b = *drawing[j];
            // Boxes that only touch, or lie one above the other, are dropped here before the
            // costlier projections.
            if (a.Top() >= b.Bottom() || b.Top() >= a.Bottom()) continue;
            if (SharedDepth(a, b) > overlap)
                faults.push_back(
                    {Where(a) + " over " + Where(b), Quoted(a) + " over " + Quoted(b)});
        }
    }
    return faults;
}

// Two values on one baseline (the same direction, feet within a third of the smaller height)
// whose ink stands less than `gap` apart along it, left one first; those that overlap are the
// overlap rule's.
void RunTogether(const std::vector<const DeviceTextBox*>& texts, double gap, int overlap,
                 std::vector<DeviceFault>& faults) {
    CellIndex index(std::max(gap * 10, 1.0));
    for (size_t i = 0; i < texts.size(); ++i)
        index.Add(static_cast<int>(i), texts[i]->Left(), texts[i]->Top(), texts[i]->Right(),
                  texts[i]->Bottom());
    for (size_t i = 0; i < texts.size(); ++i) {
        const DeviceTextBox& a = *texts[i];
        // Both texts must hold a digit: a word beside a value, or two words, is not a case for
        // this rule.
        if (!HasDigit(a.text)) continue;
        const TextFrame fa = FrameOf(a);
        // The search box is widened by `gap` on each side, as a neighbour closer than that may
        // stand in another cell.
        for (int k : index.Near(a.Left() - gap, a.Top() - gap, a.Right() + gap, a.Bottom() + gap)) {
            // Each pair is taken once, from its lower index; this also skips the text itself.
            if (k <= static_cast<int>(i)) continue;
            const DeviceTextBox& b = *texts[static_cast<size_t>(k)];
            if (!HasDigit(b.text) || SharedDepth(a, b) > overlap) continue;
            const TextFrame fb = FrameOf(b);
            // The dot product of unit vectors is the cosine of the angle between them, so
            // directions may differ by up to one degree. A text running the opposite way gives -1
            // and is passed over.
            if (fa.d[0] * fb.d[0] + fa.d[1] * fb.d[1] < std::cos(kPi / 180)) continue;
            // b's foot in a's frame.
            const double rel[2][2] = {{b.corners[0][0] - fa.o[0], b.corners[0][1] - fa.o[1]},
                                      {b.corners[1][0] - fa.o[0], b.corners[1][1] - fa.o[1]}};
            // u0 and u1 are where b's foot begins and ends along a's baseline, and v is how far
            // b's foot start stands above it.
            const double u0 = rel[0][0] * fa.d[0] + rel[0][1] * fa.d[1];
            const double u1 = rel[1][0] * fa.d[0] + rel[1][1] * fa.d[1];
            const double v = rel[0][0] * fa.n[0] + rel[0][1] * fa.n[1];
            if (std::fabs(v) > std::min(fa.height, fb.height) / 3) continue;
            const double lo = std::min(u0, u1), hi = std::max(u0, u1);
            // The larger of the gaps after a and before a. With a 40 long, b at 43..60 gives
            // max(3, -60) = 3, and b at -30..-2 gives max(-70, 2) = 2. A slight overlap is
            // negative and so counts as too close.
            if (std::max(lo - fa.length, -hi) >= gap) continue;
            const bool aFirst = lo >= 0;
            const DeviceTextBox& left = aFirst ? a : b;
            const DeviceTextBox& right = aFirst ? b : a;
            faults.push_back({Where(left) + " runs into " + Where(right),
                              Quoted(left) + " runs into " + Quoted(right)});
        }
    }
}

// The texts that the lines strike through: `struck` or more of them inside a text's core.
void StruckThrough(const std::vector<const DeviceTextBox*>& texts,
                   const std::vector<DeviceSegment>& lines, double along, double across,
                   double struck, std::vector<DeviceFault>& faults) {
    // The cells are sized by the tallest text box, so a text's own search covers few of them; the
    // floor of 1 serves an empty list.
    double cell = 1;
    for (const DeviceTextBox* t : texts) cell = std::max(cell, t->Bottom() - t->Top());
    CellIndex index(cell * 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const DeviceSegment& s = lines[i];
        // A slanting line is filed under its whole bounding box, so many of its cells hold no part
        // of it; LengthInside sorts that out.
        index.Add(static_cast<int>(i), std::min(s.a[0], s.b[0]), std::min(s.a[1], s.b[1]),
                  std::max(s.a[0], s.b[0]), std::max(s.a[1], s.b[1]));
    }
    for (const DeviceTextBox* t : texts) {
        const TextFrame f = FrameOf(*t);
        // A text this small has no core left after trimming, and its trimmed corners would change
        // places, so it is not judged.
        if (f.length <= 2 * along || f.height <= 2 * across) continue;
        Quad core;
        // The core is the box less `along` at each end and `across` at foot and top, so a line
        // that only grazes the edge does not count. A text 40 by 10 with margins of 2.5 and 2
        // keeps a core of 35 by 6.
        const double uv[4][2] = {{along, across},
                                 {f.length - along, across},
                                 {f.length - along, f.height - across},
                                 {along, f.height - across}};
        for (int i = 0; i < 4; ++i)
            core[i] = {f.o[0] + uv[i][0] * f.d[0] + uv[i][1] * f.n[0],
                       f.o[1] + uv[i][0] * f.d[1] + uv[i][1] * f.n[1]};
        double length = 0;
        for (int k : index.Near(t->Left(), t->Top(), t->Right(), t->Bottom())) {
            const DeviceSegment& s = lines[static_cast<size_t>(k)];
            // Lengths add up over all lines, so the short chords of a curve count together: two
            // chords with 6 units each inside reach a limit of 10, which neither does alone.
            length += LengthInside(s.a, s.b, core);
        }
        if (length >= struck) {
            char mm[32];
            std::snprintf(mm, sizeof mm, " struck by %.0f units of a line", length);
            // The measured length goes into the message only, so the second string does not change
            // with it.
            faults.push_back({Where(*t) + mm, Quoted(*t) + " struck by a line"});
        }
    }
}

// Compares a line's x or y alone with the frame's sides, within one unit; how far the line runs is
// not looked at, so one that extends a side beyond a corner also counts as frame.
bool OnFrame(const DeviceSegment& s, const RECT& frame) {
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
    const bool vertical =
        near(s.a[0], s.b[0]) && (near(s.a[0], frame.left) || near(s.a[0], frame.right));
    const bool horizontal =
        near(s.a[1], s.b[1]) && (near(s.a[1], frame.top) || near(s.a[1], frame.bottom));
    return vertical || horizontal;
}

// The lines of the list of open faults: (check, set, kind, key); and the comments at its head.
std::vector<std::array<std::string, 4>> OpenLines(const std::string& text,
                                                  std::string* head = nullptr) {
    std::vector<std::array<std::string, 4>> lines;
    std::istringstream in(text);
    bool top = true;
    for (std::string line; std::getline(in, line);) {
        // A list saved with CRLF ends gives the same keys as one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] == '#') {
            // Only the comments above the first entry are collected; a comment between entries is
            // skipped, so a rewritten list no longer has it.
            if (top && head) *head += line + "\n";
            continue;
        }
        top = false;
        std::array<std::string, 4> parts;
        size_t from = 0;
        bool whole = true;
        // Cuts at the first three tabs and leaves the rest, later tabs included, to the key. A
        // line with fewer tabs is no entry and is skipped.
        for (int i = 0; i < 3; ++i) {
            const size_t tab = line.find('\t', from);
            if (tab == std::string::npos) {
                whole = false;
                break;
            }
            parts[static_cast<size_t>(i)] = line.substr(from, tab - from);
            from = tab + 1;
        }
        if (!whole) continue;
        parts[3] = line.substr(from);
        lines.push_back(parts);
    }
    return lines;
}

// A tab or a line break in a key would split its entry in the list. Writing and comparing both go
// through here, so a cleaned key still meets its entry.
std::string Clean(std::string key) {
    for (char& c : key)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return key;
}

}  // namespace

double DeviceTextBox::Left() const {
    return std::min({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
}
double DeviceTextBox::Right() const {
    return std::max({corners[0][0], corners[1][0], corners[2][0], corners[3][0]});
}
double DeviceTextBox::Top() const {
    return std::min({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
}
double DeviceTextBox::Bottom() const {
    return std::max({corners[0][1], corners[1][1], corners[2][1], corners[3][1]});
}

void TextBoxDc::TextOut(int x, int y, const char* text, int count) {
    RecordingDc::TextOut(x, y, text, count);
    if (!text || count <= 0) return;
    std::string t(text, static_cast<size_t>(count));
    // Blanks at the ends take room but show nothing.
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const size_t last = t.find_last_not_of(' ');
    // Alignment places the whole string, blanks included, so `full` sets the start and `lead`
    // moves it to the ink. Centred, with full 100, lead 10 and ink 80, the box runs from -40 to
    // 40.
    const int full = GetTextExtentPoint32(text, count).cx;
    const int lead = first ? GetTextExtentPoint32(text, static_cast<int>(first)).cx : 0;
    const int ink = GetTextExtentPoint32(text + first, static_cast<int>(last - first + 1)).cx;
    const TEXTMETRIC tm = GetTextMetrics();
    const unsigned align = GetTextAlign();
    double start = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared whole and tested first; the other
    // order would take centred text for right-aligned. TA_BASELINE and TA_BOTTOM below are related
    // in the same way.
    if ((align & TA_CENTER) == TA_CENTER) {
        start = -full / 2.0;
    } else if (align & TA_RIGHT) {
        start = -full;
    }
    // Up from the baseline to the ascent; the reference point's height by the alignment.
    double base = 0;  // the baseline's distance below the reference point
    if ((align & TA_BASELINE) == TA_BASELINE) {
        base = 0;
    } else if (align & TA_BOTTOM) {
        // Negative, because with bottom alignment the baseline lies above the reference point by
        // the descent.
        base = -tm.tmDescent;
    } else {
        base = tm.tmAscent;
    }
    const double angle =
        CurrentFont().valid ? CurrentFont().logFont.lfEscapement * kPi / 1800.0 : 0;
    // The baseline's start point: `base` below the reference point across the text.
    const double bx = x + base * std::sin(angle);
    const double by = y + base * std::cos(angle);
    // With 0 passed for `down` the box ends at the baseline, so tails of letters below it do not
    // count as overlap.
    DeviceTextBox b = BoxAlong(t.substr(first, last - first + 1), bx, by, start + lead,
                               start + lead + ink, tm.tmAscent, 0, angle);
    boxes_.push_back(b);
}

int TextBoxDc::DrawText(const char* text, int count, RECT* rect, unsigned format) {
    const int height = RecordingDc::DrawText(text, count, rect, format);
    // DT_CALCRECT asks for a measurement and draws nothing, so no box may be kept.
    if (!text || !rect || (format & DT_CALCRECT)) return height;
    // A negative count means that the text runs to its terminating zero.
    const int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
    int all = 0;
    const TEXTMETRIC tm = GetTextMetrics();
    for (const DcTextLine& line : LayoutDrawText(*this, text, n, *rect, format, &all)) {
        std::string t(text + line.start, static_cast<size_t>(line.count));
        if (t.find_first_not_of(' ') == std::string::npos) continue;
        // One box for each laid-out line; line.y is the line's top, so the ascent is added to
        // reach the baseline.
        DeviceTextBox b =
            BoxAlong(t, line.x, line.y + tm.tmAscent, 0, line.width, tm.tmAscent, 0, 0);
        // The flag sends the box to the title block rules, and `rect` is the cell its width is
        // held against, the same for each line of the text.
        b.cell = true;
        b.rect = *rect;
        boxes_.push_back(b);
    }
    return height;
}

bool TextBoxDc::Draws() const {
    // Looks at the pen current at the time of the call, so Segment must run while the shape's own
    // pen is still selected.
    const DcPen pen = CurrentPen();
    return pen.style != PS_NULL && pen.color != kColorWhite;
}

void TextBoxDc::Segment(double x1, double y1, double x2, double y2) {
    if (!Draws() || (x1 == x2 && y1 == y2)) return;
    segments_.push_back({{x1, y1}, {x2, y2}});
}

void TextBoxDc::MoveToEx(int x, int y, POINT* previous) {
    RecordingDc::MoveToEx(x, y, previous);
    // Kept here as the start of the next LineTo, which must move it on too, or chained lines would
    // all start from one point.
    at_ = POINT{x, y};
}

void TextBoxDc::LineTo(int x, int y) {
    RecordingDc::LineTo(x, y);
    Segment(at_.x, at_.y, x, y);
    at_ = POINT{x, y};
}

void TextBoxDc::Polyline(const POINT* points, int count) {
    RecordingDc::Polyline(points, count);
    for (int i = 0; points && i + 1 < count; ++i)
        Segment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void TextBoxDc::Polygon(const POINT* points, int count) {
    RecordingDc::Polygon(points, count);
    // The remainder closes the outline from the last point to the first; a single point makes no
    // side.
    for (int i = 0; points && count > 1 && i < count; ++i) {
        const POINT& p = points[i];
        const POINT& q = points[(i + 1) % count];
        Segment(p.x, p.y, q.x, q.y);
    }
}

void TextBoxDc::Rectangle(int left, int top, int right, int bottom) {
    RecordingDc::Rectangle(left, top, right, bottom);
    Segment(left, top, right, top);
    Segment(right, top, right, bottom);
    Segment(right, bottom, left, bottom);
    Segment(left, bottom, left, top);
}

void TextBoxDc::Curve(int left, int top, int right, int bottom, double from, double sweep) {
    // Chords of about two device units: a bubble of a few millimetres keeps its shape.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    const double rx = std::fabs(right - left) / 2.0, ry = std::fabs(bottom - top) / 2.0;
    // The arc's length over 2, from the larger radius, with at least 8 chords: a full circle of
    // radius 20 gives 20 * 6.283 / 2 = 62.8, so 63.
    const int n = std::max(8, static_cast<int>(std::ceil(std::max(rx, ry) * sweep / 2.0)));
    // Angles count counter-clockwise as the sheet shows them (device y grows downward).
    double px = cx + rx * std::cos(from), py = cy - ry * std::sin(from);
    for (int k = 1; k <= n; ++k) {
        const double t = from + sweep * k / n;
        const double qx = cx + rx * std::cos(t), qy = cy - ry * std::sin(t);
        Segment(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

void TextBoxDc::Ellipse(int left, int top, int right, int bottom) {
    RecordingDc::Ellipse(left, top, right, bottom);
    Curve(left, top, right, bottom, 0, 2 * kPi);
}

void TextBoxDc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                    int yEnd) {
    RecordingDc::Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    // Counter-clockwise from the radial through the start point to that through the end point.
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    // The y difference is taken as centre minus point, so that angles grow counter-clockwise on
    // the sheet, as Curve expects.
    const double from = std::atan2(cy - yStart, xStart - cx);
    const double to = std::atan2(cy - yEnd, xEnd - cx);
    // Adding 4 pi keeps the argument of fmod positive, as fmod keeps its sign. From pi/2 to 0
    // gives 3.5 pi, which leaves a sweep of 1.5 pi.
    double sweep = std::fmod(to - from + 4 * kPi, 2 * kPi);
    // Start and end on one radial mean the whole ellipse, not an empty arc.
    if (sweep < 1e-9) sweep = 2 * kPi;
    Curve(left, top, right, bottom, from, sweep);
}

std::vector<std::string> DeviceLegibilityFaults(const std::string& name,
                                                const std::vector<DeviceTextBox>& boxes,
                                                const RECT& frame, int overlap, bool cells) {
    std::vector<std::string> out;
    // The rules for texts alone: no `inside` is asked for, since the line rules are not run, and
    // texts in the margins are judged as well.
    for (const DeviceFault& f : TextFaults(boxes, frame, overlap, cells, false, nullptr))
        out.push_back(name + ": " + f.what);
    return out;
}

std::vector<DeviceFault> DeviceSheetFaults(const TextBoxDc& dc, const RECT& frame,
                                           double unitsPerMm, int overlap, bool cells,
                                           bool margin) {
    std::vector<const DeviceTextBox*> inside;
    std::vector<DeviceFault> faults =
        TextFaults(dc.Boxes(), frame, overlap, cells, margin, &inside);
    RunTogether(inside, 0.5 * unitsPerMm, overlap, faults);
    std::vector<DeviceSegment> lines;
    for (const DeviceSegment& s : dc.Segments())
        if (!OnFrame(s, frame)) lines.push_back(s);
    StruckThrough(inside, lines, 0.25 * unitsPerMm, 0.2 * unitsPerMm, 1.0 * unitsPerMm, faults);
    return faults;
}

std::vector<std::string> AcceptedScreenLines() {
    std::vector<std::string> lines;
    // If the file cannot be opened the loop reads nothing, and no fault is accepted.
    std::ifstream in(SourcePath("legibility_accepted.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("screen/", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> UnacceptedScreenFaults(const std::string& kind,
                                                const std::vector<std::string>& faults,
                                                std::vector<std::string>* used) {
    std::vector<std::pair<std::string, std::regex>> accepted;
    for (const std::string& line : AcceptedScreenLines()) {
        const size_t tab = line.find('\t');
        const size_t tab2 = line.find('\t', tab + 1);
        // Without a first tab, tab + 1 wraps to 0 and the second search fails too, so one check
        // after both is enough.
        if (tab == std::string::npos || tab2 == std::string::npos) continue;
        // 7 is the length of "screen/"; what follows it up to the first tab is the kind.
        if (line.substr(7, tab - 7) != kind) continue;
        // The middle field is a regular expression, searched for anywhere in the fault; a
        // malformed one throws std::regex_error and ends the call.
        accepted.push_back({line, std::regex(line.substr(tab + 1, tab2 - tab - 1))});
    }
    std::vector<std::string> left;
    for (const std::string& f : faults) {
        bool hit = false;
        for (const auto& [line, pattern] : accepted) {
            if (std::regex_search(f, pattern)) {
                hit = true;
                // The first matching line takes the fault, so a line enters `used` once for each
                // fault it accepts and may stand there several times.
                if (used) used->push_back(line);
                break;
            }
        }
        if (!hit) left.push_back(f);
    }
    return left;
}

bool WriteOpenFaults() {
    const char* write = std::getenv("ZEM_WRITE_OPEN_FAULTS");
    return write != nullptr && std::string(write) == "1";
}

std::string WriteOpenFaultsOption() { return WriteOpenFaults() ? " --write-open" : ""; }

OpenFaultsResult HoldAgainstOpenFaults(const std::string& check, const std::set<std::string>& sets,
                                       const std::vector<FoundFault>& found) {
    return HoldAgainstOpenFaults(check, sets, found, SourcePath("open_sheet_faults.txt"),
                                 WriteOpenFaults());
}

OpenFaultsResult HoldAgainstOpenFaults(const std::string& check, const std::set<std::string>& sets,
                                       const std::vector<FoundFault>& found,
                                       const std::string& path, bool write) {
    OpenFaultsResult result;
    // Entries of other checks, or of sets not named in this call, are neither compared nor
    // replaced.
    const auto mine = [&](const std::array<std::string, 4>& l) {
        return l[0] == check && sets.count(l[1]) > 0;
    };
    if (write) {
        // Checks running side by side take turns: the list is locked while it is rewritten.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0) {
            result.unlisted.push_back("cannot write the open faults to " + path);
            return result;
        }
        ::flock(fd, LOCK_EX);
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        std::string head;
        std::vector<std::array<std::string, 4>> lines = OpenLines(text, &head);
        // This check's old entries give way to the faults just found, while the rest stay; sorting
        // then makes the file independent of the order of the checks.
        lines.erase(std::remove_if(lines.begin(), lines.end(), mine), lines.end());
        for (const FoundFault& f : found) lines.push_back({check, f.set, f.kind, Clean(f.key)});
        std::sort(lines.begin(), lines.end());
        std::string out = head;
        for (const auto& l : lines) out += l[0] + "\t" + l[1] + "\t" + l[2] + "\t" + l[3] + "\n";
        // The file is emptied only when the new text is complete in memory. Reading left the
        // position at the old end, so it must go back to 0 before writing.
        bool written = ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
        for (size_t at = 0; written && at < out.size();) {
            // write may take fewer bytes than asked, so the loop goes on from `at` until all are
            // out or a call takes none.
            const ssize_t n = ::write(fd, out.data() + at, out.size() - at);
            written = n > 0;
            at += written ? static_cast<size_t>(n) : 0;
        }
        ::flock(fd, LOCK_UN);
        ::close(fd);
        if (!written) result.unlisted.push_back("cannot write the open faults to " + path);
        // In this mode the found faults are not reported; only a failed write is.
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Counts, not a set, because one key may stand for several faults: listed twice and found
    // three times, it leaves one unlisted.
    std::map<std::tuple<std::string, std::string, std::string>, int> listed;
    for (const auto& l : OpenLines(text))
        if (mine(l)) ++listed[{l[1], l[2], l[3]}];
    for (const FoundFault& f : found) {
        // An unknown key enters the map with 0, so its fault is unlisted, and the loop over the
        // leftovers adds nothing for it.
        int& left = listed[{f.set, f.kind, Clean(f.key)}];
        if (left > 0) {
            --left;
        } else {
            result.unlisted.push_back(f.what);
        }
    }
    // What is left of a count was listed but not found again, so each such entry is reported as
    // mended.
    for (const auto& [key, left] : listed)
        for (int i = 0; i < left; ++i)
            result.mended.push_back(std::get<0>(key) + " " + std::get<1>(key) + ": " +
                                    std::get<2>(key));
    return result;
}
