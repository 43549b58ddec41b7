// The ties of a separate-bar column section hold their bars: the legs run outside the bars on
// the inset lines, every bend wraps its bar on the outside, the hook's tails point into the
// section.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "documents/columns/column_sections.h"
#include "graphics/draw_state.h"
#include "output/doc_state.h"
#include "platform/testing/recording_dc.h"
#include "records/design_input.h"

namespace {

constexpr double kPi = 3.14159265358979;
// The section's centre line and the band: its centre lies 2/5 of the band below the band's top.
constexpr int kX = 1000, kBand = 2500, kCentreY = 2 * kBand / 5;
// 4000 device units a metre: the 400 mm side is 1600 units, a bar dot 100.
constexpr float kS = 4000;

struct Dot {
    int left, top, right, bottom;
    double cx() const { return (left + right) / 2.0; }
    double cy() const { return (top + bottom) / 2.0; }
};
struct Line {
    int x1, y1, x2, y2;
    double Length() const { return std::hypot(x2 - x1, y2 - y1); }
};
// An arc with its angles counter-clockwise from +x, y up on paper, as the tie rules give them.
struct Bend {
    double cx, cy, r, start, end;
    double Span() const { return std::fmod(end - start + 720.0, 360.0); }
    // The direction of the arc's middle on the device (y down).
    double MidX() const { return std::cos((start + Span() / 2) * kPi / 180); }
    double MidY() const { return -std::sin((start + Span() / 2) * kPi / 180); }
};

double Degrees(double dx, double dyDevice) {
    const double a = std::atan2(-dyDevice, dx) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

struct Drawn {
    std::vector<Dot> dots;
    std::vector<Line> lines;
    std::vector<Bend> bends;
};

Drawn Read(const RecordingDc& dc) {
    Drawn d;
    int x = 0, y = 0;
    for (const std::string& c : dc.Calls()) {
        int a[8];
        if (std::sscanf(c.c_str(), "Ellipse %d %d %d %d", &a[0], &a[1], &a[2], &a[3]) == 4) {
            d.dots.push_back({a[0], a[1], a[2], a[3]});
        } else if (std::sscanf(c.c_str(), "MoveToEx %d %d", &a[0], &a[1]) == 2) {
            x = a[0];
            y = a[1];
        } else if (std::sscanf(c.c_str(), "LineTo %d %d", &a[0], &a[1]) == 2) {
            d.lines.push_back({x, y, a[0], a[1]});
            x = a[0];
            y = a[1];
        } else if (std::sscanf(c.c_str(), "Arc %d %d %d %d %d %d %d %d", &a[0], &a[1], &a[2], &a[3],
                               &a[4], &a[5], &a[6], &a[7]) == 8) {
            const double cx = (a[0] + a[2]) / 2.0, cy = (a[1] + a[3]) / 2.0;
            d.bends.push_back({cx, cy, (a[2] - a[0]) / 2.0, Degrees(a[4] - cx, a[5] - cy),
                               Degrees(a[6] - cx, a[7] - cy)});
        }
    }
    return d;
}

// A 400 x 400 column of separate bars, three bars a row, with the tie types asked for.
COLUMNRES TiedColumn(int alongY) {
    COLUMNRES r{};
    r.hx = r.hy = 400;
    r.length = 3.3f;
    r.barLength = 4150;
    r.cover1 = r.cover2 = 20;
    r.mainDiameter = r.sideDiameter = 20;
    r.mainCount = 3;
    r.mainAlongY = static_cast<int16_t>(alongY);
    r.tiePitch1 = r.tiePitch2 = r.tiePitch3 = 200;
    r.tieDiameter = 8;
    r.tieCount1 = 16;
    r.tieCountPerLevel = 1;
    return r;
}

class ColumnTies : public testing::Test {
protected:
    void SetUp() override {
        gDraw.unitsPerMm = 4;
        gDraw.textH1 = gDraw.textH4 = 12;
        gFormat = 1;
        gKolonOptionFlag = 1;
        gDoc = DOCFLAGS{};
    }
    void TearDown() override { gKolonOptionFlag = 0; }
    // Section 3: the ties alone, no starter bars and no callouts.
    Drawn Section(const COLUMNRES& r) {
        dc.Clear();
        DrawKolonRazrezRect(&dc, kX, 0, kBand, kS, kS, r, 3);
        return Read(dc);
    }
    RecordingDc dc;
};

// The perimeter tie of both row layouts: its legs on the inset lines outside every bar, a quarter
// around each corner bar on the outside (A top left 90-180, B top right 0-90, C bottom right
// 270-360, D bottom left 180-270) and the hook of three quarters at its corner (rows across at D,
// 90-360; rows upright at A, 0-270) with both tails pointing into the section.
TEST_F(ColumnTies, ThePerimeterTieHoldsTheCornerBars) {
    struct Corner {
        const char* name;
        int side;  // -1 left or top, +1 right or bottom
        int upDown;
        double start, end;
    };
    const struct {
        const char* what;
        int alongY;
        Corner corners[4];
        const char* hook;
    } cases[] = {
        {"rows across",
         0,
         {{"A", -1, -1, 90, 180},
          {"B", 1, -1, 0, 90},
          {"C", 1, 1, 270, 360},
          {"D", -1, 1, 90, 360}},
         "D"},
        {"rows upright",
         1,
         {{"A", -1, -1, 0, 270},
          {"B", 1, -1, 0, 90},
          {"C", 1, 1, 270, 360},
          {"D", -1, 1, 180, 270}},
         "A"},
    };
    // The inset lines: 20 mm cover inside the faces at +-200 mm.
    const int insetLeft = kX + static_cast<int>(-0.18f * kS);
    const int insetRight = kX + static_cast<int>(0.18f * kS);
    const int insetTop = static_cast<int>(-0.18f * kS + kCentreY);
    const int insetBottom = static_cast<int>(0.18f * kS + kCentreY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d = Section(TiedColumn(c.alongY));
        ASSERT_EQ(d.dots.size(), 6u);
        ASSERT_EQ(d.bends.size(), 4u);
        // The legs: the long lines inside the outline, one on each inset line.
        int legs = 0;
        for (const Line& l : d.lines) {
            if (l.Length() < 800) continue;
            // Within the outline: the chains around the section are not the tie.
            auto within = [](int x, int y) {
                return std::abs(x - kX) <= 800 && std::abs(y - kCentreY) <= 800;
            };
            if (!within(l.x1, l.y1) || !within(l.x2, l.y2)) continue;
            const bool vertical = l.x1 == l.x2;
            const int at = vertical ? l.x1 : l.y1;
            const int face = vertical ? kX - 800 : kCentreY - 800;
            if (at == face || at == face + 1600) continue;  // the outline
            ++legs;
            const int inset = vertical ? (at < kX ? insetLeft : insetRight)
                                       : (at < kCentreY ? insetTop : insetBottom);
            EXPECT_NEAR(at, inset, 1) << (vertical ? "x " : "y ") << at;
            // Every bar lies on the section's side of the leg.
            for (const Dot& dot : d.dots) {
                if (vertical) {
                    EXPECT_TRUE(at < kX ? dot.left >= at : dot.right <= at) << at;
                } else {
                    EXPECT_TRUE(at < kCentreY ? dot.top >= at : dot.bottom <= at) << at;
                }
            }
        }
        EXPECT_EQ(legs, 4);
        for (const Corner& k : c.corners) {
            SCOPED_TRACE(k.name);
            // The corner bar and the bend around it.
            const Dot* bar = nullptr;
            for (const Dot& dot : d.dots) {
                if ((dot.cx() - kX) * k.side > 600 && (dot.cy() - kCentreY) * k.upDown > 600)
                    bar = &dot;
            }
            ASSERT_NE(bar, nullptr);
            const Bend* bend = nullptr;
            for (const Bend& b : d.bends)
                if (std::hypot(b.cx - bar->cx(), b.cy - bar->cy()) < 3) bend = &b;
            ASSERT_NE(bend, nullptr);
            EXPECT_NEAR(bend->r, 51, 1.5);  // half a dot and the nudge
            EXPECT_NEAR(bend->start, k.start, 3);
            EXPECT_NEAR(std::fmod(bend->end, 360.0), std::fmod(k.end, 360.0), 3);
            if (std::string(k.name) != c.hook) continue;
            // The hook's two tails start on its circle and run 1.5 dots into the section.
            int tails = 0;
            for (const Line& l : d.lines) {
                const double from = std::hypot(l.x1 - bend->cx, l.y1 - bend->cy);
                if (std::abs(from - bend->r) > 3 || std::abs(l.Length() - 150) > 3) continue;
                ++tails;
                EXPECT_LT(std::hypot(l.x2 - kX, l.y2 - kCentreY),
                          std::hypot(l.x1 - kX, l.y1 - kCentreY));
            }
            EXPECT_EQ(tails, 2);
        }
    }
}

// Every tie type bends around its bars on the outside: each bend is centred on a bar and its
// middle points away from the section's centre (the half turns at the open ends of links and
// open ties excepted, which wrap their bar's far side).
TEST_F(ColumnTies, EveryBendWrapsItsBarOnTheOutside) {
    const struct {
        const char* what;
        int n, side, perimeter, inner, open;
    } cases[] = {
        {"two closed ties", 4, 4, 2, 0, 0},
        {"diamond", 5, 1, 1, 1, 0},
        {"hexagon", 7, 1, 1, 1, 0},
        {"open ties, five a row", 5, 2, 1, 0, 1},
        {"open ties, seven a row", 7, 2, 1, 0, 1},
    };
    for (int alongY : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", along Y " << alongY);
            COLUMNRES r = TiedColumn(alongY);
            r.mainCount = c.n;
            r.sideCount = c.side;
            r.tieCountPerLevel = c.perimeter;
            r.innerTieCount = c.inner;
            r.uTieCount = c.open;
            const Drawn d = Section(r);
            ASSERT_GE(d.bends.size(), 4u);
            for (const Bend& b : d.bends) {
                const Dot* bar = nullptr;
                for (const Dot& dot : d.dots)
                    if (std::hypot(b.cx - dot.cx(), b.cy - dot.cy()) < 3) bar = &dot;
                ASSERT_NE(bar, nullptr) << b.cx << " " << b.cy;
                if (std::abs(b.Span() - 180) < 2) continue;
                const double outward =
                    b.MidX() * (bar->cx() - kX) + b.MidY() * (bar->cy() - kCentreY);
                EXPECT_GT(outward, 0)
                    << "bend " << b.start << "-" << b.end << " at " << b.cx << " " << b.cy;
            }
        }
    }
}

}  // namespace
