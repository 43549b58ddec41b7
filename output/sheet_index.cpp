// The picture of what a sheet holds so far: its lines and text boxes in a uniform grid.
#include "output/sheet_index.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/draw_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Advances of the simplex strokes of the DXF text style per CP1251 character, in 21sts of the
// capital height; a Cyrillic letter has the advance of the Latin letter of its build, and a
// character the strokes do not hold is taken as wide as a digit.
constexpr unsigned char kAdvance[256] = {
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 00
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 10
    16, 10, 16, 21, 20, 24, 26, 10, 14, 14, 16, 26, 10, 26, 10, 22,  // 20
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 10, 10, 24, 26, 24, 18,  // 30
    27, 18, 21, 21, 21, 19, 18, 21, 22, 8,  16, 21, 17, 24, 22, 22,  // 40
    21, 22, 21, 20, 16, 22, 18, 24, 20, 18, 20, 14, 14, 14, 16, 16,  // 50
    10, 19, 19, 18, 19, 18, 12, 19, 19, 8,  10, 17, 8,  30, 19, 19,  // 60
    19, 19, 13, 17, 12, 19, 16, 22, 17, 16, 17, 14, 8,  14, 24, 20,  // 70
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,  // 80
    20, 20, 20, 20, 20, 20, 26, 30, 20, 20, 20, 20, 20, 20, 20, 20,  // 90
    20, 20, 20, 20, 20, 20, 20, 20, 19, 20, 20, 20, 20, 20, 20, 20,  // A0
    14, 26, 20, 20, 20, 20, 20, 20, 18, 30, 20, 20, 20, 20, 20, 20,  // B0
    18, 21, 21, 17, 22, 19, 26, 20, 22, 22, 21, 20, 24, 22, 22, 22,  // C0
    21, 21, 16, 18, 22, 20, 23, 20, 28, 30, 23, 26, 21, 21, 28, 21,  // D0
    19, 19, 18, 15, 20, 18, 24, 17, 19, 19, 17, 18, 22, 19, 19, 19,  // E0
    19, 18, 16, 16, 24, 17, 20, 18, 26, 28, 20, 24, 18, 18, 26, 18,  // F0
};
constexpr int kDiameterAdvance = 22;  // the diameter sign of the DXF escape "\U+2205"
constexpr int kDegreeAdvance = 14;
constexpr int kPlusMinusAdvance = 26;

// The advances of the characters a DXF text shows (at most 256), its escapes taken as the
// characters they stand for, in 21sts of the capital height: of them all, of the blanks before
// its first character other than a blank (all of them where it has none), and of the blanks after
// its last. Blanks at either end take room but are not ink.
struct Advances {
    int all = 0;
    int lead = 0;
    int trail = 0;
};

Advances DxfAdvances(std::string_view text) {
    Advances a;
    size_t shown = 0;
    bool ink = false;
    int blanks = 0;  // the advances of the blanks since the last character of ink
    const auto show = [&](int advance, bool blank) {
        if (shown >= 256) return;
        ++shown;
        a.all += advance;
        if (!blank) {
            ink = true;
            blanks = 0;
        } else if (!ink) {
            a.lead += advance;
        } else {
            blanks += advance;
        }
    };
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
            show(text.compare(i + 3, 4, "2205") == 0 ? kDiameterAdvance : 20, false);
            i += 7;
            continue;
        }
        if (text.compare(i, 2, "%%") == 0 && i + 3 <= text.size()) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
            if (c == 'c') show(kDiameterAdvance, false);
            if (c == 'd') show(kDegreeAdvance, false);
            if (c == 'p') show(kPlusMinusAdvance, false);
            if (c == '%') show(kAdvance[static_cast<unsigned char>('%')], false);
            if (c == 'c' || c == 'd' || c == 'p' || c == '%' || c == 'u' || c == 'o') {
                i += 3;
                continue;
            }
        }
        show(kAdvance[static_cast<unsigned char>(text[i])], text[i] == ' ');
        ++i;
    }
    a.trail = ink ? blanks : 0;
    return a;
}

// Along and up of a text turned by `angle` radians, in device axes (y downward).
struct Frame {
    double ax, ay, ux, uy;
};
Frame FrameOf(double angle) {
    // Most texts of a sheet stand at the angle of the text before.
    static double lastAngle = 0;
    static Frame last{1.0, -0.0, -0.0, -1.0};
    if (angle == lastAngle && std::signbit(angle) == std::signbit(lastAngle)) return last;
    const double c = std::cos(angle), s = std::sin(angle);
    lastAngle = angle;
    last = Frame{c, -s, -s, -c};
    return last;
}

// tan of the style's obliquing (degrees), kept for the next text.
double ObliqueTan(double degrees) {
    static double lastDegrees = 0;
    static double lastTan = 0;
    if (degrees != lastDegrees || std::signbit(degrees) != std::signbit(lastDegrees)) {
        lastDegrees = degrees;
        lastTan = std::tan(degrees * kPi / 180.0);
    }
    return lastTan;
}

// The parallelogram from u0 to u1 along the baseline through (bx, by), `height` up, its top
// `lean` further along than its foot.
TextQuad QuadAlong(double bx, double by, const Frame& f, double u0, double u1, double height,
                   double lean) {
    TextQuad q;
    const double u[4] = {u0, u1, u1 + lean, u0 + lean};
    const double v[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i) {
        q.x[i] = bx + u[i] * f.ax + v[i] * f.ux;
        q.y[i] = by + u[i] * f.ay + v[i] * f.uy;
    }
    return q;
}

// The ink of a text: where its first and last characters other than blanks are.
struct Ink {
    size_t first = 0, last = 0;
    bool any = false;
};
Ink InkOf(std::string_view text) {
    Ink ink;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return ink;
    ink.first = first;
    ink.last = text.find_last_not_of(' ');
    ink.any = true;
    return ink;
}

// A DXF text: its point, the start of its box along the baseline by the justification, and its
// box in the style's height, width factor and obliquing.
TextQuad DxfQuad(double bx, double by, std::string_view text, int justification, double angle,
                 double scale, double fitSpan, double height, double widthFactor, double oblique) {
    const double h = height * scale;
    const double unit = h * widthFactor / 21.0;
    const Advances adv = DxfAdvances(text);
    double full = static_cast<double>(adv.all) * unit;
    double s = 1.0;
    if (justification == DXF_ALIGN_FIT && fitSpan > 0 && full > 0) s = fitSpan / full;
    double start = 0;
    if (justification == DXF_ALIGN_CENTER) start = -full / 2;
    if (justification == DXF_ALIGN_RIGHT) start = -full;
    const double u0 = (start + static_cast<double>(adv.lead) * unit) * s;
    const double u1 = (start + static_cast<double>(adv.all - adv.trail) * unit) * s;
    const double lean = h * ObliqueTan(oblique);
    return QuadAlong(bx, by, FrameOf(angle), u0, u1, h, lean);
}

// A device text: its extent and the selected font's ascent, hanging on its point by the
// horizontal alignment `halign` (TA_LEFT, TA_CENTER, TA_RIGHT) and the baseline being `base`
// below the point across the text.
TextQuad DeviceQuad(Dc& dc, double x, double y, std::string_view text, unsigned halign, double base,
                    double angle, double scale) {
    const Ink ink = InkOf(text);
    if (!ink.any) return TextQuad{};
    const char* t = text.data();
    const int n = static_cast<int>(text.size());
    const double full = dc.GetTextExtentPoint32(t, n).cx * scale;
    const double lead =
        ink.first ? dc.GetTextExtentPoint32(t, static_cast<int>(ink.first)).cx * scale : 0;
    const double width =
        dc.GetTextExtentPoint32(t + ink.first, static_cast<int>(ink.last - ink.first + 1)).cx *
        scale;
    const double ascent = dc.GetTextMetrics().tmAscent * scale;
    double start = 0;
    if ((halign & TA_CENTER) == TA_CENTER) {
        start = -full / 2;
    } else if (halign & TA_RIGHT) {
        start = -full;
    }
    const Frame f = FrameOf(angle);
    // The baseline's start: `base` below the point, across the text.
    const double bx = x - base * f.ux;
    const double by = y - base * f.uy;
    return QuadAlong(bx, by, f, start + lead, start + lead + width, ascent, 0);
}

double DeviceAngle(Dc& dc) {
    const DcFont font = dc.CurrentFont();
    return font.valid ? font.logFont.lfEscapement * kPi / 1800.0 : 0.0;
}

}  // namespace

double TextQuad::Left() const { return std::min({x[0], x[1], x[2], x[3]}); }
double TextQuad::Right() const { return std::max({x[0], x[1], x[2], x[3]}); }
double TextQuad::Top() const { return std::min({y[0], y[1], y[2], y[3]}); }
double TextQuad::Bottom() const { return std::max({y[0], y[1], y[2], y[3]}); }

TextQuad TextQuad::Grown(double along, double across) const {
    double ax = x[1] - x[0], ay = y[1] - y[0];
    const double len = std::hypot(ax, ay);
    if (len < 1e-9) {
        ax = 1;
        ay = 0;
    } else {
        ax /= len;
        ay /= len;
    }
    // Up: the normal of the baseline toward the top.
    double ux = ay, uy = -ax;
    if ((x[3] - x[0]) * ux + (y[3] - y[0]) * uy < 0) {
        ux = -ux;
        uy = -uy;
    }
    TextQuad g = *this;
    const double da[4] = {-along, along, along, -along};
    const double du[4] = {-across, -across, across, across};
    for (int i = 0; i < 4; ++i) {
        g.x[i] += da[i] * ax + du[i] * ux;
        g.y[i] += da[i] * ay + du[i] * uy;
    }
    return g;
}

double DxfTextWidth(std::string_view text, double height) {
    return static_cast<double>(DxfAdvances(text).all) * height * gDraw.dxfWidthFactor / 21.0;
}

double RoadTextHeight(Dc* dc) {
    if (!dc) return gDraw.dxfTextHeight * gDraw.unitsPerMm;
    return dc->GetTextMetrics().tmAscent;
}

TextQuad TextQuadAt(Dc* dc, int x, int y, std::string_view text, TextAnchor anchor, int angleTenths,
                    double scale) {
    const double angle = angleTenths * kPi / 1800.0;
    if (!dc) {
        const int j = anchor == TextAnchor::BaselineCentre  ? DXF_ALIGN_CENTER
                      : anchor == TextAnchor::BaselineRight ? DXF_ALIGN_RIGHT
                                                            : DXF_ALIGN_LEFT;
        return DxfQuad(x, y, text, j, angle, scale, 0, gDraw.dxfTextHeight * gDraw.unitsPerMm,
                       gDraw.dxfWidthFactor, gDraw.dxfOblique);
    }
    const unsigned h = anchor == TextAnchor::BaselineCentre  ? TA_CENTER
                       : anchor == TextAnchor::BaselineRight ? TA_RIGHT
                                                             : TA_LEFT;
    return DeviceQuad(*dc, x, y, text, h, 0, angle, scale);
}

DxfTextDrawn DxfTextAsDrawn(int x1, int y1, int x2, int y2) {
    DxfTextDrawn d;
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.justification = gDraw.textAlign;
    d.angleDegrees = gDraw.textAngle;
    d.height = gDraw.dxfTextHeight * gDraw.unitsPerMm;
    d.widthFactor = gDraw.dxfWidthFactor;
    d.oblique = gDraw.dxfOblique;
    return d;
}

TextQuad QuadOfDxfText(const DxfTextDrawn& d, std::string_view text) {
    const int j = d.justification;
    double angle = d.angleDegrees * kPi / 180.0;
    double span = 0;
    double bx = d.x1, by = d.y1;
    if (j == DXF_ALIGN_FIT && (d.x1 != d.x2 || d.y1 != d.y2)) {
        span = std::hypot(d.x2 - d.x1, d.y2 - d.y1);
        angle = std::atan2(-(d.y2 - d.y1), d.x2 - d.x1);
    } else if (j == DXF_ALIGN_CENTER || j == DXF_ALIGN_RIGHT) {
        bx = d.x2;
        by = d.y2;
    }
    return DxfQuad(bx, by, text, j, angle, 1.0, span, d.height, d.widthFactor, d.oblique);
}

TextQuad DrawnTextQuad(Dc* dc, int x1, int y1, std::string_view text, int x2, int y2) {
    if (!dc) return QuadOfDxfText(DxfTextAsDrawn(x1, y1, x2, y2), text);
    const unsigned align = dc->GetTextAlign();
    const TEXTMETRIC tm = dc->GetTextMetrics();
    double base = 0;  // the baseline's distance below the point
    if ((align & TA_BASELINE) == TA_BASELINE) {
        base = 0;
    } else if (align & TA_BOTTOM) {
        base = -tm.tmDescent;
    } else {
        base = tm.tmAscent;
    }
    return DeviceQuad(*dc, x1, y1, text, align & (TA_CENTER | TA_RIGHT), base, DeviceAngle(*dc),
                      1.0);
}

// ---- Geometry ----------------------------------------------------------------------------------

double SegmentInside(double x1, double y1, double x2, double y2, const TextQuad& q) {
    // A segment wholly to one side of the box's bounds has nothing inside it.
    const double left = std::min({q.x[0], q.x[1], q.x[2], q.x[3]});
    const double right = std::max({q.x[0], q.x[1], q.x[2], q.x[3]});
    const double top = std::min({q.y[0], q.y[1], q.y[2], q.y[3]});
    const double bottom = std::max({q.y[0], q.y[1], q.y[2], q.y[3]});
    if (std::max(x1, x2) < left || std::min(x1, x2) > right || std::max(y1, y2) < top ||
        std::min(y1, y2) > bottom)
        return 0;
    // Clip the segment by the four half-planes of the (convex) box.
    double cx = 0, cy = 0;
    for (int i = 0; i < 4; ++i) {
        cx += q.x[i] / 4;
        cy += q.y[i] / 4;
    }
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        double nx = q.y[j] - q.y[i], ny = q.x[i] - q.x[j];
        if (std::hypot(nx, ny) < 1e-12) continue;
        // Outward normal: away from the centre.
        if ((cx - q.x[i]) * nx + (cy - q.y[i]) * ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        const double num = (x1 - q.x[i]) * nx + (y1 - q.y[i]) * ny;  // > 0 outside
        const double den = dx * nx + dy * ny;
        if (std::fabs(den) < 1e-12) {
            if (num > 0) return 0;
            continue;
        }
        const double t = -num / den;
        if (den > 0) {
            t1 = std::min(t1, t);
        } else {
            t0 = std::max(t0, t);
        }
        if (t0 >= t1) return 0;
    }
    return (t1 - t0) * std::hypot(dx, dy);
}

bool SegmentsCross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                   double dy, double tolerance) {
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    const double den = rx * sy - ry * sx;
    const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
    if (lr < 1e-9 || ls < 1e-9 || std::fabs(den) < 1e-12) return false;  // parallel: no crossing
    const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
    const double u = ((cx - ax) * ry - (cy - ay) * rx) / den;
    const double et = tolerance / lr, eu = tolerance / ls;
    return t > et && t < 1 - et && u > eu && u < 1 - eu;
}

bool QuadsMeet(const TextQuad& a, const TextQuad& b) {
    if (a.Right() <= b.Left() || b.Right() <= a.Left() || a.Bottom() <= b.Top() ||
        b.Bottom() <= a.Top())
        return false;
    for (const TextQuad* q : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double nx = q->y[j] - q->y[i], ny = q->x[i] - q->x[j];
            if (std::hypot(nx, ny) < 1e-12) continue;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double pa = a.x[k] * nx + a.y[k] * ny;
                const double pb = b.x[k] * nx + b.y[k] * ny;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            if (amax <= bmin || bmax <= amin) return false;
        }
    }
    return true;
}

// ---- The index ---------------------------------------------------------------------------------

void SheetIndex::Clear(double cell, double left, double top, double right, double bottom) {
    cell_ = cell > 1 ? cell : 1;
    left_ = left;
    top_ = top;
    right_ = std::max(right, left);
    bottom_ = std::max(bottom, top);
    columns_ = static_cast<int>(std::floor((right_ - left_) / cell_)) + 1;
    rows_ = static_cast<int>(std::floor((bottom_ - top_) / cell_)) + 1;
    entries_.clear();
    quads_.clear();
    unmeasured_.clear();
    drawn_.clear();
    characters_.clear();
    valueEnds_.clear();
    nodes_.clear();
    filed_ = 0;
    seen_.clear();
    query_ = 0;
    heads_.clear();
}

int SheetIndex::Column(double x) const {
    return std::clamp(static_cast<int>((x - left_) / cell_), 0, columns_ - 1);
}

int SheetIndex::Row(double y) const {
    return std::clamp(static_cast<int>((y - top_) / cell_), 0, rows_ - 1);
}

// An entry is filed in each of its cells once: a line's columns and a column's rows are each
// walked once, as are a text's cells.
void SheetIndex::File(int column, int row, int id) {
    int& head = heads_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                       static_cast<size_t>(column)];
    nodes_.push_back(Node{id, head});
    head = static_cast<int>(nodes_.size()) - 1;
}

int SheetIndex::AddLine(double x1, double y1, double x2, double y2, std::int16_t layer,
                        bool broken) {
    const int id = Size();
    Entry e;
    e.layer = layer;
    e.broken = broken;
    e.x1 = static_cast<float>(x1);
    e.y1 = static_cast<float>(y1);
    e.x2 = static_cast<float>(x2);
    e.y2 = static_cast<float>(y2);
    entries_.push_back(e);
    return id;
}

void SheetIndex::JoinArc(int first, int count) {
    if (count < 2) return;
    for (int id = first; id < first + count; ++id) {
        Entry& e = entries_[static_cast<size_t>(id)];
        e.arcFirst = first;
        e.arcChords = static_cast<std::int16_t>(count);
    }
}

double SheetIndex::LineInside(const Entry& e, const TextQuad& q) const {
    if (e.arcFirst < 0) return SegmentInside(e.x1, e.y1, e.x2, e.y2, q);
    double inside = 0;
    for (int id = e.arcFirst; id < e.arcFirst + e.arcChords; ++id) {
        const Entry& c = entries_[static_cast<size_t>(id)];
        inside += SegmentInside(c.x1, c.y1, c.x2, c.y2, q);
    }
    return inside;
}

void SheetIndex::FileLine(int id, PutInCell put) {
    const Entry& e = entries_[static_cast<size_t>(id)];
    double x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
    if (heads_.empty() || !Clip(&x1, &y1, &x2, &y2)) return;
    // The cells the segment passes: column by column, the rows its stretch in that column spans.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int c0 = Column(x1), c1 = Column(x2);
    if (c0 == c1) {
        // Within one column (most lines of a sheet are short): the rows its ends span.
        const int r0 = Row(std::min(y1, y2)), r1 = Row(std::max(y1, y2));
        for (int r = r0; r <= r1; ++r) (this->*put)(c0, r, id);
        return;
    }
    for (int c = c0; c <= c1; ++c) {
        double ya = y1, yb = y2;
        if (x2 > x1 && c0 != c1) {
            const double xa = std::max(x1, left_ + c * cell_);
            const double xb = std::min(x2, left_ + (c + 1) * cell_);
            ya = y1 + (y2 - y1) * (xa - x1) / (x2 - x1);
            yb = y1 + (y2 - y1) * (xb - x1) / (x2 - x1);
        }
        const int r0 = Row(std::min(ya, yb)), r1 = Row(std::max(ya, yb));
        for (int r = r0; r <= r1; ++r) (this->*put)(c, r, id);
    }
}

std::string SheetIndex::ValueOf(const Entry& e) const { return std::string(ViewOf(e)); }

std::string_view SheetIndex::ViewOf(const Entry& e) const {
    const size_t k = static_cast<size_t>(e.textAt);
    const size_t from = k == 0 ? 0 : valueEnds_[k - 1];
    return std::string_view(characters_).substr(from, valueEnds_[k] - from);
}

int SheetIndex::AddDxfText(const DxfTextDrawn& drawn, std::string_view value, std::int16_t layer) {
    const int id = AddText(TextQuad{}, value, layer);
    unmeasured_.back() = static_cast<int>(drawn_.size());
    drawn_.push_back(drawn);
    return id;
}

int SheetIndex::AddText(const TextQuad& quad, std::string_view value, std::int16_t layer) {
    const int id = Size();
    Entry e;
    e.layer = layer;
    e.textAt = static_cast<int>(quads_.size());
    quads_.push_back(quad);
    unmeasured_.push_back(-1);
    characters_.append(value);
    valueEnds_.push_back(characters_.size());
    entries_.push_back(e);
    return id;
}

void SheetIndex::FileText(int id, PutInCell put) {
    const Entry& e = entries_[static_cast<size_t>(id)];
    const size_t k = static_cast<size_t>(e.textAt);
    if (unmeasured_[k] >= 0) {
        // A DXF text is measured now; one with an empty box (no character it shows) stays out.
        quads_[k] = QuadOfDxfText(drawn_[static_cast<size_t>(unmeasured_[k])], ViewOf(e));
        unmeasured_[k] = -1;
        if (quads_[k].Empty()) return;
    }
    const TextQuad& quad = quads_[k];
    const double l = std::max(quad.Left(), left_), r = std::min(quad.Right(), right_);
    const double t = std::max(quad.Top(), top_), b = std::min(quad.Bottom(), bottom_);
    if (heads_.empty() || !(l <= r && t <= b)) return;  // beyond the region, or not a number
    const int c0 = Column(l), c1 = Column(r), r0 = Row(t), r1 = Row(b);
    for (int c = c0; c <= c1; ++c)
        for (int row = r0; row <= r1; ++row) (this->*put)(c, row, id);
}

bool SheetIndex::Clip(double* x1, double* y1, double* x2, double* y2) const {
    double t0 = 0, t1 = 1;
    const double dx = *x2 - *x1, dy = *y2 - *y1;
    // Both ends within the region (a line of the sheet): the segment as the clip gives it whole.
    if (std::isfinite(dx) && std::isfinite(dy) && *x1 >= left_ && *x1 <= right_ && *x2 >= left_ &&
        *x2 <= right_ && *y1 >= top_ && *y1 <= bottom_ && *y2 >= top_ && *y2 <= bottom_) {
        *x2 = *x1 + dx;
        *y2 = *y1 + dy;
        return true;
    }
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {*x1 - left_, right_ - *x1, *y1 - top_, bottom_ - *y1};
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(p[i]) || !std::isfinite(q[i])) return false;
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const double ax = *x1, ay = *y1;
    *x1 = ax + t0 * dx;
    *y1 = ay + t0 * dy;
    *x2 = ax + t1 * dx;
    *y2 = ay + t1 * dy;
    return true;
}

void SheetIndex::FileWaiting() {
    if (heads_.empty())
        heads_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), -1);
    for (; filed_ < Size(); ++filed_) {
        if (entries_[static_cast<size_t>(filed_)].Text()) {
            FileText(filed_, &SheetIndex::File);
        } else {
            FileLine(filed_, &SheetIndex::File);
        }
    }
}

// The entry's node taken out of the cell's list.
void SheetIndex::Unfile(int column, int row, int id) {
    int* link = &heads_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                        static_cast<size_t>(column)];
    while (*link >= 0) {
        Node& node = nodes_[static_cast<size_t>(*link)];
        if (node.id == id) {
            *link = node.next;
            return;
        }
        link = &node.next;
    }
}

void SheetIndex::Put(int id, PutInCell put) {
    if (id < 0 || id >= Size()) return;
    FileWaiting();
    if (entries_[static_cast<size_t>(id)].Text()) {
        FileText(id, put);
    } else {
        FileLine(id, put);
    }
}

void SheetIndex::Withdraw(int id) { Put(id, &SheetIndex::Unfile); }

void SheetIndex::Refile(int id) { Put(id, &SheetIndex::File); }

bool SheetIndex::StartQuery(double left, double top, double right, double bottom, int* c0, int* c1,
                            int* r0, int* r1) {
    FileWaiting();
    left = std::max(left, left_);
    top = std::max(top, top_);
    right = std::min(right, right_);
    bottom = std::min(bottom, bottom_);
    if (heads_.empty() || !(left <= right && top <= bottom)) return false;
    if (seen_.size() < entries_.size()) seen_.resize(entries_.size(), 0);
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    *c0 = Column(left);
    *c1 = Column(right);
    *r0 = Row(top);
    *r1 = Row(bottom);
    return true;
}

std::vector<int> SheetIndex::Near(double left, double top, double right, double bottom) {
    std::vector<int> out;
    FirstNear(left, top, right, bottom, [&](int id) {
        out.push_back(id);
        return false;
    });
    return out;
}
