// The concrete outline of a span in elevation: the faces and depths each support kind and place
// reports, the lines at the supports, the crossing beams inside the span, hatching on a device
// and none in DXF, and a damaged beam record.
#include "documents/beam_sections/elevation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

BEAMSUPPORT Support(int16_t position, int16_t kind, int16_t variant, float width, float offset,
                    float column = 0, float crossDepth = 0) {
    BEAMSUPPORT s;
    std::memset(&s, 0, sizeof s);
    s.position = position;
    s.kind = kind;
    s.variant = variant;
    s.crossWidth = width;
    s.crossOffset = offset;
    s.columnSize = column;
    s.crossH = crossDepth;
    return s;
}

struct Result {
    float faces[12] = {};
    float depths[6] = {};
    std::vector<std::string> calls;
    bool ok = false;
};

class Elevation : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPageState(1, false);
        gDraw.plan.minX = gDraw.plan.minY = 0;
        std::memset(&span, 0, sizeof span);
        span.h = 500;
        span.b = 300;
        span.spanLength = 6000;
        span.bearingStart = 250;
        span.bearingEnd = 180;
        span.slab1Thickness = 200;
        span.hangerWidth = 100;  // sets the shift of the mid-span cut
        std::memset(&beam, 0, sizeof beam);
    }
    Result Draw(const BEAMSUPPORT& left, const BEAMSUPPORT& right, const ElevationTwin& twin,
                int reversed = 0) {
        Result r;
        for (float& f : r.faces) f = 9;  // the caller's values, kept where a support draws none
        RecordingDc dc;
        const ElevationArgs args{0, 100, 700, 100, 100, 600, 50, 20, 20, 10, reversed};
        r.ok = DrawBalkaElevation(twin, &dc, args, r.faces, r.depths, span, left, right, beam,
                                  nodes.data(), static_cast<int>(nodes.size()), beams.data(),
                                  static_cast<int>(beams.size()));
        r.calls = dc.Calls();
        return r;
    }
    BEAMSPAN span;
    BALKAARM beam;
    std::vector<PLANUZEL> nodes;
    std::vector<PLANBALKA> beams;
};

TEST_F(Elevation, FacesOfEverySupportKindAndPlace) {
    struct Case {
        const char* name;
        BEAMSUPPORT support;
        bool left;
        float f0, f1, f2;  // the support's outer, inner face and rib-bottom end
        float depth;       // its drawn depth (m)
    };
    const float cross = 0.45f;  // depth of the crossing beams (m)
    const std::vector<Case> cases = {
        {"first, deep crossing beam", Support(1, 1, 1, 300, 0, 0, 450), true, -0.15f, 0.15f, 0.15f,
         cross},
        {"first, shallow crossing beam", Support(1, 1, 2, 300, 0, 0, 450), true, -0.15f, 0.15f,
         -0.15f, cross},
        {"first wall", Support(1, 2, 1, 200, 50), true, -0.05f, 0.15f, 0.15f, 0.6f},
        {"first wall resting the beam", Support(1, 2, 2, 200, 50), true, -0.05f, 0.15f, 0.15f,
         0.6f},
        {"first column", Support(1, 3, 0, 0, 0, 400), true, -0.2f, 0.2f, 0.2f, 0.6f},
        {"first, free end", Support(1, 4, 0, 0, 0), true, 0, 0, 0, 0},
        {"inner crossing beam", Support(2, 1, 1, 300, 0, 0, 450), true, -0.15f, 0.15f, 0.15f,
         cross},
        {"inner shallow crossing beam", Support(2, 1, 2, 300, 0, 0, 450), true, -0.15f, 0.15f, 0,
         cross},
        {"inner wall", Support(2, 2, 1, 200, 0), true, -0.1f, 0.1f, 0.1f, 0.6f},
        {"inner wall resting the beam", Support(2, 2, 2, 200, 0), true, -0.1f, 0.1f - 0.03f, 0,
         0.6f},
        {"inner column", Support(2, 3, 0, 0, 0, 400), true, -0.2f, 0.2f, 0.2f, 0},
        {"last, deep crossing beam", Support(3, 1, 1, 300, 0, 0, 450), false, -0.15f, 0.15f, -0.15f,
         cross},
        {"last, shallow crossing beam", Support(3, 1, 2, 300, 0, 0, 450), false, -0.15f, 0.15f,
         0.15f, cross},
        {"last wall", Support(3, 2, 2, 200, -50), false, -0.15f, 0.05f, -0.15f, 0.6f},
        {"last column", Support(3, 3, 0, 0, 0, 400), false, -0.2f, 0.2f, -0.2f, 0.6f},
        {"last, free end", Support(3, 4, 0, 0, 0), false, 0, 0, 0, 0},
        {"inner at the right, crossing beam", Support(2, 1, 1, 300, 0, 0, 450), false, -0.15f,
         0.15f, -0.15f, cross},
        {"inner at the right, wall resting the beam", Support(2, 2, 2, 200, 0), false,
         -0.1f + 0.03f, 0.1f, 0, 0.6f},
    };
    span.slab2EdgeStart = 30;  // the slab's bearing on a wall
    span.slab2EdgeEnd = 30;
    const BEAMSUPPORT freeEnd = Support(1, 4, 0, 0, 0);
    const BEAMSUPPORT freeLast = Support(3, 4, 0, 0, 0);
    for (const ElevationTwin& twin : {kElevationDown, kElevationUp}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (twin.up ? " up" : " down"));
            const Result r =
                c.left ? Draw(c.support, freeLast, twin) : Draw(freeEnd, c.support, twin);
            ASSERT_TRUE(r.ok);
            const int o = c.left ? 0 : 3;
            // The right support reports its inner face first.
            const float inner = c.left ? c.f1 : c.f0, outer = c.left ? c.f0 : c.f1;
            EXPECT_NEAR(r.faces[o + (c.left ? 0 : 1)], outer, 1e-5);
            EXPECT_NEAR(r.faces[o + (c.left ? 1 : 0)], inner, 1e-5);
            EXPECT_NEAR(r.faces[o + 2], c.f2, 1e-5);
            const bool crossing = c.support.kind == 1;
            // A standing beam keeps the depth of a wall or column as the caller had it.
            if (!twin.up || crossing) {
                EXPECT_NEAR(r.depths[o + 1], c.depth, 1e-5);
            }
            EXPECT_FALSE(r.calls.empty());
        }
    }
}

TEST_F(Elevation, AWallRestingTheBeamIsHatchedOnADeviceOnly) {
    const BEAMSUPPORT wall = Support(1, 2, 2, 200, 0);
    const BEAMSUPPORT freeLast = Support(3, 4, 0, 0, 0);
    const Result r = Draw(wall, freeLast, kElevationDown);
    int polygons = 0;
    for (const std::string& c : r.calls) polygons += c.rfind("Polygon ", 0) == 0;
    EXPECT_EQ(polygons, 1);
    // The bearing length at the beam's start (250 mm) notches the beam into the wall; reversed,
    // the end's (180 mm).
    const auto notch = [&](int reversed) {
        RecordingDc dc;
        float faces[12] = {}, depths[6] = {};
        const ElevationArgs args{0, 100, 700, 100, 100, 600, 50, 20, 20, 10, reversed};
        DrawBalkaElevation(kElevationDown, &dc, args, faces, depths, span, wall, freeLast, beam,
                           nullptr, 0, nullptr, 0);
        // The notch's face: a vertical line at x(b - e) from the top to the rib bottom.
        const int x = 100 + static_cast<int>((0.1f - (reversed ? 0.18f : 0.25f)) * 100);
        for (const Seg& s : DeviceLines(dc.Calls()))
            if (s.x1 == x && s.x2 == x && s.y1 == 50 && s.y2 == 100) return true;
        return false;
    };
    EXPECT_TRUE(notch(0));
    EXPECT_TRUE(notch(1));
    // In DXF nothing is hatched: lines and break polylines only.
    ResetDxfState();
    const auto lines = CaptureDxf([&] {
        float faces[12] = {}, depths[6] = {};
        const ElevationArgs args{0, 100, 700, 100, 100, 600, 50, 20, 20, 10, 0};
        EXPECT_TRUE(DrawBalkaElevation(kElevationDown, nullptr, args, faces, depths, span, wall,
                                       freeLast, beam, nullptr, 0, nullptr, 0));
    });
    for (const std::string& l : lines) {
        EXPECT_NE(l, "HATCH");
        EXPECT_NE(l, "SOLID");
    }
}

TEST_F(Elevation, CrossingBeamsInsideTheSpanAndTheShiftOfTheMiddleCut) {
    uint16_t list[] = {1, 2, 3, 4};
    beam.nodeCount = 4;
    beam.nodeList = list;
    BEAMSUPPORT left = Support(1, 4, 0, 0, 0), right = Support(3, 4, 0, 0, 0);
    left.node = 1;
    right.node = 4;
    left.coordinate = 0;
    right.coordinate = 6;
    const auto node = [](int16_t n, float x) {
        PLANUZEL p{};
        p.number = n;
        p.x = x;
        return p;
    };
    const auto crossing = [](uint16_t at, int16_t vertical) {
        PLANBALKA b{};
        b.startNode = at;
        b.endNode = 99;
        b.h = 400;
        b.b = 200;
        b.vertical = vertical;
        return b;
    };
    struct Case {
        float at;  // where node 2 lies (m)
        float shift;
    };
    for (const Case& c : {Case{2.9f, 0.2f}, Case{3.1f, -0.2f}, Case{3.0f, -0.2f}, Case{1.0f, 0}}) {
        SCOPED_TRACE(c.at);
        nodes = {node(1, 0), node(2, c.at), node(3, 5), node(4, 6)};
        // Node 2 has a parallel beam first, then a crossing one; node 3 only a parallel one.
        beams = {crossing(2, 0), crossing(2, 1), crossing(3, 0)};
        const Result r = Draw(left, right, kElevationDown);
        EXPECT_NEAR(r.faces[7], c.shift, 1e-5);
        // The slab underside is broken at the crossing beam's two faces: one drop of it, 400 mm
        // down to y(0.4) = 90.
        int drops = 0;
        for (const Seg& s : DeviceLines(r.calls)) drops += s.x1 == s.x2 && s.y2 == 90 && s.y1 == 70;
        EXPECT_EQ(drops, 2);
    }
}

TEST_F(Elevation, ADamagedBeamRecordDrawsNothing) {
    beam.nodeCount = 5;
    beam.nodeList = nullptr;
    const Result r = Draw(Support(1, 4, 0, 0, 0), Support(3, 4, 0, 0, 0), kElevationDown);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.faces[0], 9);
}

// The lines each end of a span draws for its support, on a device of 100 units a metre with the
// slab top at T = 50, its underside at S = 70, the rib bottom at H = 100, the crossing beams'
// bottom at C = 95, the supports' faces running from Up = 42 to Dn = 115, and continuations of 20
// units past an inner support.
TEST_F(Elevation, TheLinesOfEachEndBySupportKindAndPlace) {
    struct Line {
        int x1, y1, x2, y2;
    };
    struct Case {
        const char* name;
        BEAMSUPPORT support;
        bool left;
        std::vector<Line> present, absent;
    };
    span.slab2EdgeStart = 30;  // the slab's bearing on a wall at the span's start
    span.slab2EdgeEnd = 60;    // and at its end
    const std::vector<Case> cases = {
        {"first, free end", Support(1, 4, 0, 0, 0), true, {{100, 50, 100, 100}}, {}},
        {"first, shallow crossing beam",
         Support(1, 1, 2, 300, 0, 0, 450),
         true,
         {{85, 50, 115, 50},
          {85, 50, 85, 95},
          {115, 70, 115, 95},
          {85, 95, 115, 95},
          {85, 95, 85, 100}},
         {}},
        {"inner crossing beam: the continuation runs across it",
         Support(2, 1, 1, 300, 0, 0, 450),
         true,
         {{65, 50, 115, 50}, {65, 70, 85, 70}, {65, 100, 85, 100}, {85, 95, 115, 95}},
         {}},
        {"inner column with a crossing beam: the column's lines instead",
         Support(2, 3, 1, 300, 0, 400, 450),
         true,
         {{60, 50, 80, 50},
          {80, 50, 85, 50},
          {115, 50, 120, 50},
          {80, 42, 80, 50},
          {120, 70, 120, 115},
          {60, 100, 80, 100}},
         {{65, 50, 115, 50}}},
        {"inner column with a crossing beam, at the right",
         Support(2, 3, 1, 300, 0, 400, 450),
         false,
         {{680, 50, 685, 50}, {720, 50, 740, 50}, {720, 100, 740, 100}},
         {{715, 50, 720, 50}}},
        {"inner narrow column with a crossing beam, at the right",
         Support(2, 3, 1, 300, 0, 200, 450),
         false,
         {{690, 50, 685, 50}, {710, 50, 715, 50}, {710, 70, 715, 70}},
         {}},
        {"inner wall resting the slab, at the right",
         Support(2, 2, 2, 200, 0),
         false,
         {{690, 50, 730, 50},
          {696, 50, 696, 70},
          {704, 50, 704, 70},
          {704, 70, 730, 70},
          {690, 100, 730, 100}},
         {}},
        {"last wall resting the beam",
         Support(3, 2, 2, 200, -50),
         false,
         {{705, 42, 705, 115},
          {685, 42, 685, 50},
          {685, 100, 685, 115},
          {685, 50, 691, 50},
          {691, 50, 691, 70},
          {685, 70, 691, 70},
          {703, 50, 703, 100}},
         {}},
        {"last column", Support(3, 3, 0, 0, 0, 400), false, {{720, 42, 720, 115}}, {}},
    };
    const auto has = [](const std::vector<Seg>& lines, const Line& l) {
        for (const Seg& s : lines) {
            const bool same = std::abs(s.x1 - l.x1) <= 1 && std::abs(s.y1 - l.y1) <= 1 &&
                              std::abs(s.x2 - l.x2) <= 1 && std::abs(s.y2 - l.y2) <= 1;
            const bool turned = std::abs(s.x1 - l.x2) <= 1 && std::abs(s.y1 - l.y2) <= 1 &&
                                std::abs(s.x2 - l.x1) <= 1 && std::abs(s.y2 - l.y1) <= 1;
            if (same || turned) return true;
        }
        return false;
    };
    const BEAMSUPPORT freeEnd = Support(1, 4, 0, 0, 0);
    const BEAMSUPPORT freeLast = Support(3, 4, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = c.left ? Draw(c.support, freeLast, kElevationDown)
                                : Draw(freeEnd, c.support, kElevationDown);
        const std::vector<Seg> lines = DeviceLines(r.calls);
        for (const Line& l : c.present)
            EXPECT_TRUE(has(lines, l)) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
        for (const Line& l : c.absent)
            EXPECT_FALSE(has(lines, l)) << l.x1 << " " << l.y1 << " " << l.x2 << " " << l.y2;
    }
}

}  // namespace
