// Beam design engine: span and support cages of small beams worked by hand from the rules.
#include "design/beam_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/packed.h"
#include "design/beam_bars.h"
#include "design/beam_supports.h"
#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "platform/cp1251.h"
#include "records/input_records.h"
#include "records/results_file.h"
#include "tests/support/packed_value.h"

namespace {

constexpr float kF = 2.46615e-05f;

// A small floor: nodes, columns, working beams, walls and slabs, and one beam's reinforcement.
struct Floor {
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<STENA> walls;
    std::vector<PLITA> slabs;
    std::vector<uint16_t> nodeList;
    std::vector<uint16_t> supportList;
    std::vector<PROLET> spans;
    BALKAARM arm{};

    Floor() {
        arm.beamNumber = 1;
        arm.beamKind = 0;
        arm.segments = 3;
        arm.longClass = 3;
        arm.transClass = 1;
        arm.cover1 = arm.cover2 = arm.cover3 = 20.0f;
        std::strcpy(arm.longClassText, "A-III");
        std::strcpy(arm.transClassText, "A-I");
        std::strcpy(arm.longStandardText, Utf8ToCp1251("ГОСТ 5781-82*").c_str());
        std::strcpy(arm.transStandardText, Utf8ToCp1251("ГОСТ 5781-82").c_str());
        arm.rs = 3650.0f;
        arm.rsw = 1750.0f;
        SetLongList({10, 12, 14, 16, 18, 20, 22, 25, 28, 32});
        SetTransList({6, 8, 10, 12});
    }
    // An allowed-diameter list with the bar area of each diameter (written as bytes: the lists
    // lie in the packed record).
    static void SetList(int16_t& count, int16_t* diameters, float* areas,
                        const std::vector<int16_t>& list) {
        count = static_cast<int16_t>(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            StorePacked(diameters + i, list[i]);
            StorePacked(areas + i, 3.14159265f * list[i] * list[i] / 400.0f);
        }
    }
    void SetLongList(std::vector<int16_t> list) {
        SetList(arm.longDiamCount, arm.longDiam, arm.longArea, list);
    }
    void SetTransList(std::vector<int16_t> list) {
        SetList(arm.transDiamCount, arm.transDiam, arm.transArea, list);
    }
    UZEL& Node(int16_t number, float x, float y, uint16_t cols, uint16_t beamEnds,
               uint16_t wallEnds = 0) {
        UZEL u{};
        u.number = number;
        u.x = x;
        u.y = y;
        u.columnCount = cols;
        u.beamEnds = beamEnds;
        u.wallEnds = wallEnds;
        nodes.push_back(u);
        return nodes.back();
    }
    void Column(int16_t number, int16_t node, float hx, float hy) {
        KOLON c{};
        c.number = number;
        c.node = node;
        c.hx = hx;
        c.hy = hy;
        columns.push_back(c);
    }
    BALKA& Beam(int16_t number, int16_t start, int16_t end, float h, float b, int16_t vertical) {
        BALKA w{};
        w.number = number;
        w.startNode = start;
        w.endNode = end;
        w.h = h;
        w.b = b;
        w.vertical = vertical;
        beams.push_back(w);
        return beams.back();
    }
    // A wall piece; it runs along Y (across the beams along X) unless `vertical` is 0.
    STENA& Wall(int16_t start, int16_t end, float thickness, int16_t material,
                int16_t vertical = 1) {
        STENA s{};
        s.number = 1;
        s.startNode = start;
        s.endNode = end;
        s.h = thickness;
        s.material = material;
        s.vertical = vertical;
        walls.push_back(s);
        return walls.back();
    }
    // Node list along the beam and its supports (all of them unless given).
    void Lists(std::vector<uint16_t> all, std::vector<uint16_t> supports = {}) {
        nodeList = all;
        supportList = supports.empty() ? all : supports;
        spans.assign(nodeList.size(), PROLET{});
    }
    PROLET& Span(int i, std::vector<float> as1, std::vector<float> as2, std::vector<float> asw1,
                 std::vector<float> asw2 = {}) {
        PROLET& p = spans[i];
        p.startNode = static_cast<int16_t>(supportList[i]);
        for (size_t j = 0; j < as1.size(); ++j) p.as1[j] = as1[j];
        for (size_t j = 0; j < as2.size(); ++j) p.as2[j] = as2[j];
        for (size_t j = 0; j < asw1.size(); ++j) p.asw1[j] = asw1[j];
        for (size_t j = 0; j < asw2.size(); ++j) p.asw2[j] = asw2[j];
        return p;
    }
    void Publish() {
        gDesUzel = nodes.data();
        gDesUzelCount = static_cast<int16_t>(nodes.size());
        gDesKolon = columns.data();
        gDesKolonCount = static_cast<int16_t>(columns.size());
        gDesBalka = beams.data();
        gDesBalkaCount = static_cast<int16_t>(beams.size());
        gDesStena = walls.data();
        gDesStenaCount = static_cast<int16_t>(walls.size());
        gDesPlita = slabs.data();
        gDesPlitaCount = static_cast<int16_t>(slabs.size());
        arm.nodeCount = static_cast<uint16_t>(nodeList.size());
        arm.supportCount = static_cast<uint16_t>(supportList.size());
        arm.nodeList = nodeList.data();
        arm.supportList = supportList.data();
        arm.spans = spans.data();
    }
};

// The result of designing one beam of a fresh run.
struct Designed {
    std::vector<BEAMSPAN> spans;
    std::vector<BEAMSUPPORT> supports;
    BeamAll totals{};
    std::vector<int16_t> ids;
    std::vector<std::string> texts;
    bool error = false;

    bool Has(int id) const {
        for (int16_t x : ids)
            if (x == id) return true;
        return false;
    }
    std::string Text(int id) const {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return Cp1251ToUtf8(texts[i]);
        return {};
    }
    float Mass(int slot, int d) const {
        for (int i = 0; i < totals.diaCount[slot]; ++i)
            if (totals.dia[slot][i] == d) return totals.mass[slot][i];
        return 0.0f;
    }
};

void StartRun(int32_t unifPer = 1) {
    gSteelMassFactor = kF;
    gMaterials = MATERIALS{};
    gMaterials.Rb = 145.0f;
    gMarkCounter = 0;
    gD12 = 0;
    gBalkaOptionFlag = 0;
    ResetProductLists(1, 1, 1, unifPer);
    ClearEngineMessages();
}

Designed Design(Floor& floor, BeamAll* totals = nullptr, int16_t identical = 1) {
    floor.Publish();
    Designed r;
    const int m = floor.arm.supportCount;
    r.spans.assign(m > 1 ? m - 1 : 1, BEAMSPAN{});
    r.supports.assign(m > 0 ? m : 1, BEAMSUPPORT{});
    int16_t number = static_cast<int16_t>(floor.arm.beamNumber);
    uint16_t count = static_cast<uint16_t>(identical);
    BeamAll* all = totals != nullptr ? totals : &r.totals;
    DesignBalka(floor.nodes.data(), floor.columns.data(), floor.beams.data(), floor.walls.data(),
                floor.slabs.data(), floor.arm, all, r.spans.data(), r.supports.data(), &number,
                &count, 1);
    if (totals != nullptr) r.totals = *totals;
    for (int i = 0; i < gMsgCount; ++i) {
        r.ids.push_back(gMsgIds[i]);
        r.texts.push_back(gMsgTexts[i]);
    }
    r.error = gMsgError != 0;
    return r;
}

// Three nodes 6 m apart along X with a 400 x 400 column at each, one two-span beam 500 x 300.
Floor TwoSpanFloor() {
    Floor f;
    f.Node(1, 0.0f, 0.0f, 1, 1);
    f.Node(2, 6.0f, 0.0f, 1, 2);
    f.Node(3, 12.0f, 0.0f, 1, 1);
    f.Column(1, 1, 400.0f, 400.0f);
    f.Column(2, 2, 400.0f, 400.0f);
    f.Column(3, 3, 400.0f, 400.0f);
    f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 500.0f, 300.0f, 0);
    f.Lists({1, 2, 3});
    f.Span(0, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    f.Span(1, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    return f;
}

// A message from the smallest change of the two-span floor that raises it.
struct MessageCase {
    const char* name;
    void (*change)(Floor&);
    int id;
    const char* text;
};

Designed DesignChanged(const MessageCase& c) {
    StartRun();
    Floor f = TwoSpanFloor();
    c.change(f);
    return Design(f);
}

TEST(BeamEngine, TwoSpanBeamOnColumnsWorkedByHand) {
    StartRun();
    Floor f = TwoSpanFloor();
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    EXPECT_TRUE(r.ids.empty());
    EXPECT_FLOAT_EQ(32.0f, gBalkaMaxDiameter);  // 30 for h 500, raised to the listed 32

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const BEAMSPAN& s = r.spans[i];
        EXPECT_EQ(1, s.designed);
        EXPECT_EQ(1, s.beamNumber);
        EXPECT_EQ(0, s.beamKind);
        EXPECT_EQ(0, s.direction);
        EXPECT_FLOAT_EQ(500.0f, s.h);
        EXPECT_FLOAT_EQ(300.0f, s.b);
        EXPECT_FLOAT_EQ(6000.0f, s.spanLength);
        EXPECT_FLOAT_EQ(5600.0f, s.clearSpan);
        EXPECT_FLOAT_EQ(250.0f, s.bearingStart);
        EXPECT_FLOAT_EQ(250.0f, s.bearingEnd);
        EXPECT_EQ(2, s.cageCount);
        EXPECT_EQ(1, s.bottomBars);
        EXPECT_FLOAT_EQ(25.0f, s.bottomDiameter);
        EXPECT_STREQ("A-III", s.barClass);
        EXPECT_EQ(1, FieldValue(s.topBars));
        EXPECT_FLOAT_EQ(10.0f, s.topDiameter);
        EXPECT_FLOAT_EQ(35.0f, s.bottomAxis);
        EXPECT_FLOAT_EQ(25.0f, s.topAxis);
        EXPECT_FLOAT_EQ(20.0f, s.stirrupOverhang);
        EXPECT_FLOAT_EQ(440.0f, s.axisDistance);
        EXPECT_FLOAT_EQ(8.0f, s.stirrupDiameter);
        EXPECT_STREQ("A-I", s.stirrupClass);
        EXPECT_FLOAT_EQ(480.0f, s.stirrupLength);
        EXPECT_EQ(10, s.endStirrups);
        EXPECT_FLOAT_EQ(150.0f, s.endPitch);
        EXPECT_FLOAT_EQ(1500.0f, s.endZone);
        EXPECT_EQ(8, s.midStirrups);
        EXPECT_FLOAT_EQ(350.0f, s.midPitch);
        EXPECT_FLOAT_EQ(2450.0f, s.midZone);
        EXPECT_FLOAT_EQ(25.0f, s.endGap);
        EXPECT_FLOAT_EQ(50.0f, s.endOverhang);
        EXPECT_FLOAT_EQ(5550.0f, s.cageLength);
        EXPECT_FLOAT_EQ(0.0f, s.cutBack);
        EXPECT_FLOAT_EQ(0.0f, s.cutBarLength);
        EXPECT_FLOAT_EQ(0.0f, s.pairPitch);
        EXPECT_EQ(0, FieldValue(s.sideBarCount));
        EXPECT_EQ(0, s.hangerCount);
        EXPECT_EQ(i, FieldValue(s.mark));
        EXPECT_FLOAT_EQ(75.0f, s.linkLeg);
        EXPECT_FLOAT_EQ(245.0f, s.linkLength);
        EXPECT_FLOAT_EQ(300.0f, s.linkPitch);
        EXPECT_EQ(38, s.linkCount);
        EXPECT_NEAR(16.0f * kF * 395.0f, s.linkMass, 1e-6);
        const float cage = 25.0f * kF * 5600.0f + 156.25f * kF * 5600.0f + 16.0f * kF * 28 * 480;
        EXPECT_NEAR(cage, s.cageMass, 1e-4);
        EXPECT_EQ(0, FieldValue(s.meshWrap));
        EXPECT_EQ(1, FieldValue(s.cagePos));  // both spans carry the same cage
        EXPECT_EQ(0, FieldValue(s.cagePos2));
        EXPECT_EQ(6, FieldValue(s.linkPos));
        EXPECT_EQ(FieldValue(s.cageKey), FieldValue(r.spans[0].cageKey));
        EXPECT_GT(FieldValue(s.cageKey), 0);
    }
    for (const BEAMSPAN& s : r.spans) {
        // Nothing of the parts this beam does not have.
        for (float v :
             {s.slab1EdgeStart, s.slab2EdgeStart, s.slab1EdgeEnd, s.slab2EdgeEnd, s.slab1Thickness,
              s.slab2Thickness, s.sideBarDiameter, s.sideBarPitch, s.hangerHeight, s.hangerDiameter,
              s.hangerMass, s.anchorDiameter, s.cageMassWithSideBars, s.tieDiameter, s.tieLength,
              s.tieMass, s.meshLength, s.meshMass}) {
            EXPECT_EQ(0.0f, v);
        }
        EXPECT_EQ(0, s.anchorStart + s.anchorEnd + s.tieCount + s.meshKey);
        EXPECT_EQ(0, s.hangerKey + s.cageKey2 + s.tieKey + s.hangerPos + s.meshPos + s.tiePos);
    }
    // The span cage: one record for the four cages of both spans.
    const Kar& cage = gKar[r.spans[0].cageKey - gKar.FirstNumber()];
    EXPECT_EQ(r.spans[0].cageKey, cage.mark);
    EXPECT_EQ(0, cage.kind);
    EXPECT_EQ(4, cage.count);
    EXPECT_EQ(1, cage.bars1);
    EXPECT_FLOAT_EQ(25.0f, cage.diameter1);
    EXPECT_EQ(1, FieldValue(cage.bars2));
    EXPECT_FLOAT_EQ(10.0f, cage.diameter2);
    EXPECT_FLOAT_EQ(5550.0f, cage.cageLength);
    EXPECT_EQ(10, cage.zone1Count);
    EXPECT_EQ(8, cage.zone2Count);
    EXPECT_FLOAT_EQ(480.0f, cage.transLength);
    EXPECT_EQ(1, cage.elements[0]);
    EXPECT_EQ(0, cage.elements[1]);
    // The end support cages merge into one record of two pieces; the joining bars likewise.
    const Kar& endCage = gKar[r.supports[0].cageKey - gKar.FirstNumber()];
    EXPECT_EQ(r.supports[2].cageKey, r.supports[0].cageKey);
    EXPECT_EQ(1, endCage.kind);
    EXPECT_EQ(2, endCage.count);
    EXPECT_EQ(2, FieldValue(endCage.bars2));
    EXPECT_FLOAT_EQ(20.0f, endCage.diameter2);
    EXPECT_EQ(2, gKar[r.supports[1].cageKey - gKar.FirstNumber()].kind);
    EXPECT_EQ(r.supports[2].joinKey, r.supports[0].joinKey);
    const Det& join = gDet[r.supports[0].joinKey - gDet.FirstNumber()];
    EXPECT_EQ(0, join.type);
    EXPECT_EQ(4, join.count);  // two bars at each end support
    EXPECT_FLOAT_EQ(14.0f, join.diameter);
    EXPECT_FLOAT_EQ(420.0f, join.length);
    const Det& link = gDet[r.spans[0].linkKey - gDet.FirstNumber()];
    EXPECT_EQ(1, link.type);
    EXPECT_EQ(76, link.count);
    EXPECT_FLOAT_EQ(245.0f, link.length);
    EXPECT_FLOAT_EQ(75.0f, link.leg);
    EXPECT_EQ(1, r.spans[0].identicalCount);
    EXPECT_NEAR(11.2f * 0.5f * 0.3f, r.spans[0].concreteVolume, 1e-5);
    EXPECT_NEAR(1.68f, r.totals.concreteVolume, 1e-5);
    EXPECT_EQ(2, gMarkCounter);

    // End supports: wide cages over the columns, mirrored.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        const BEAMSUPPORT& s = r.supports[i];
        const bool first = i == 0;
        EXPECT_EQ(first ? 1 : 3, s.node);
        EXPECT_EQ(first ? 1 : 3, s.position);
        EXPECT_EQ(3, s.kind);
        EXPECT_FLOAT_EQ(first ? 0.0f : 12.0f, s.coordinate);
        EXPECT_FLOAT_EQ(400.0f, s.columnSize);
        EXPECT_FLOAT_EQ(first ? 0.0f : 200.0f, s.faceBefore);
        EXPECT_FLOAT_EQ(first ? 200.0f : 0.0f, s.faceAfter);
        EXPECT_FLOAT_EQ(first ? 0.0f : 250.0f, s.cageLimitBefore);
        EXPECT_FLOAT_EQ(first ? 250.0f : 0.0f, s.cageLimitAfter);
        EXPECT_EQ(2, s.topBars);
        EXPECT_FLOAT_EQ(20.0f, s.topDiameter);
        EXPECT_EQ(1, s.cages);
        EXPECT_FLOAT_EQ(6.0f, s.stirrupDiameter);
        EXPECT_FLOAT_EQ(370.0f, s.anchorage);
        EXPECT_FLOAT_EQ(370.0f, s.supportDepth);
        EXPECT_EQ(2, s.stirrups);
        EXPECT_FLOAT_EQ(400.0f, s.stirrupPitch);
        EXPECT_FLOAT_EQ(20.0f, s.stirrupOverhang);
        EXPECT_FLOAT_EQ(260.0f, s.stirrupWidth);
        EXPECT_FLOAT_EQ(300.0f, s.stirrupLeg);
        EXPECT_FLOAT_EQ(1550.0f, s.cageLength);
        EXPECT_FLOAT_EQ(first ? 70.0f : 1150.0f, s.reachBefore);
        EXPECT_FLOAT_EQ(first ? 1150.0f : 70.0f, s.reachAfter);
        EXPECT_FLOAT_EQ(14.0f, s.joinDiameter);
        EXPECT_FLOAT_EQ(first ? 0.0f : 420.0f, s.joinLenBefore);
        EXPECT_FLOAT_EQ(first ? 420.0f : 0.0f, s.joinLenAfter);
        EXPECT_FLOAT_EQ(first ? 0.0f : 410.0f, s.joinPartBefore);
        EXPECT_FLOAT_EQ(first ? 410.0f : 0.0f, s.joinPartAfter);
        EXPECT_FLOAT_EQ(0.0f, s.joinStraight);
        EXPECT_FLOAT_EQ(0.0f, s.joinLeg);
        EXPECT_EQ(2, s.joinCount);
        EXPECT_NEAR(49.0f * kF * 420.0f, s.joinMass, 1e-6);
        // Five bent cross bars of 300 + 260 + 300, plain or not, and two end bars of 270.
        EXPECT_NEAR(100.0f * kF * 1590.0f * 2 + 9.0f * kF * 4840.0f, s.cageMass, 1e-5);
        EXPECT_EQ(2, s.cagePos);
        EXPECT_EQ(4, s.joinPos);
    }

    // The inner support: one wide cage of three bars, joining bars from the top area.
    const BEAMSUPPORT& s = r.supports[1];
    EXPECT_EQ(2, s.node);
    EXPECT_EQ(2, s.position);
    EXPECT_EQ(3, s.kind);
    EXPECT_FLOAT_EQ(200.0f, s.faceBefore);
    EXPECT_FLOAT_EQ(200.0f, s.faceAfter);
    EXPECT_EQ(3, s.topBars);
    EXPECT_EQ(0, s.topBars2);
    EXPECT_FLOAT_EQ(16.0f, s.topDiameter);
    EXPECT_EQ(1, s.cages);
    EXPECT_FLOAT_EQ(6.0f, s.stirrupDiameter);
    EXPECT_EQ(6, s.stirrups);
    EXPECT_FLOAT_EQ(550.0f, s.stirrupPitch);
    EXPECT_FLOAT_EQ(260.0f, s.stirrupWidth);
    EXPECT_FLOAT_EQ(300.0f, s.stirrupLeg);
    EXPECT_FLOAT_EQ(105.0f, s.bottomLength);
    EXPECT_FLOAT_EQ(105.0f, s.bottomExtra);
    EXPECT_FLOAT_EQ(4100.0f, s.cageLength);
    EXPECT_FLOAT_EQ(2050.0f, s.splitBefore);
    EXPECT_FLOAT_EQ(2050.0f, s.splitAfter);
    EXPECT_FLOAT_EQ(2050.0f, s.groupBefore);
    EXPECT_FLOAT_EQ(2050.0f, s.groupAfter);
    EXPECT_NEAR(2050.0f, s.reachBefore, 0.01);
    EXPECT_NEAR(2050.0f, s.reachAfter, 0.01);
    EXPECT_FLOAT_EQ(20.0f, s.joinDiameter);
    EXPECT_FLOAT_EQ(500.0f, s.joinPartBefore);
    EXPECT_FLOAT_EQ(500.0f, s.joinPartAfter);
    EXPECT_FLOAT_EQ(500.0f, s.joinLenBefore);
    EXPECT_FLOAT_EQ(500.0f, s.joinLenAfter);
    EXPECT_EQ(2, s.joinCount);
    EXPECT_NEAR(100.0f * kF * 1000.0f, s.joinMass, 1e-6);
    EXPECT_NEAR(64.0f * kF * 4140.0f * 3 + 9.0f * kF * 9460.0f, s.cageMass, 1e-5);
    EXPECT_EQ(3, s.cagePos);
    EXPECT_EQ(5, s.joinPos);

    // Floor totals by class and diameter.
    EXPECT_NEAR(25.0f * kF * 22400.0f, r.Mass(2, 10), 1e-3);
    EXPECT_NEAR(156.25f * kF * 22400.0f, r.Mass(2, 25), 1e-3);
    EXPECT_NEAR(49.0f * kF * 1680.0f, r.Mass(2, 14), 1e-3);
    EXPECT_NEAR(100.0f * kF * 8360.0f, r.Mass(2, 20), 1e-3);
    EXPECT_NEAR(64.0f * kF * 12420.0f, r.Mass(2, 16), 1e-3);
    EXPECT_NEAR(9.0f * kF * 19140.0f, r.Mass(0, 6), 1e-3);
    EXPECT_NEAR(16.0f * kF * 83780.0f, r.Mass(0, 8), 1e-3);
    EXPECT_EQ(5, r.totals.diaCount[2]);
    EXPECT_EQ(2, r.totals.diaCount[0]);
    EXPECT_STREQ(f.arm.longStandardText, r.totals.standard[2]);
    EXPECT_STREQ(f.arm.transStandardText, r.totals.standard[0]);
}

// The wide cage of an end support holds its top bars from the span side over the support, past
// the first regular cross bar and down into the support by the anchorage the bars still lack
// there, and never by less than 80: the two short end bars sit on that leg. A support wide enough
// to anchor the bars before that cross bar keeps the shortest leg, so the cage's bars run from its
// end bars over every cross bar it has.
TEST(BeamEngine, WideEndCageKeepsItsLegOnAWideSupport) {
    const struct {
        float column;     // width of the end column along the beam
        float anchorage;  // leg of the top bars past the first regular cross bar
    } cases[] = {
        {400.0f, 370.0f},   // 570 of anchorage less the 270 the bars cross, + 50 + overhang 20
        {600.0f, 170.0f},   // 200 more of the support crossed
        {720.0f, 80.0f},    // 50 by the rule, raised to the shortest leg
        {1200.0f, 80.0f},   // anchored 430 before the cross bar: the shortest leg all the same
        {2000.0f, 80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        StartRun();
        Floor f = TwoSpanFloor();
        f.columns[0].hx = c.column;
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSUPPORT& s = r.supports[0];
        ASSERT_EQ(3, s.kind);
        EXPECT_FLOAT_EQ(c.anchorage, s.anchorage);
        EXPECT_FLOAT_EQ(c.anchorage, s.supportDepth);
        // The cage from its end bar: the leg less the overhang, the regular cross bars and the
        // three cross bars 200 apart at the span end, all of it inside the bars.
        const float firstSpace = s.cageLength - s.stirrups * s.stirrupPitch - 400.0f;
        EXPECT_FLOAT_EQ(s.anchorage - s.stirrupOverhang, firstSpace);
        EXPECT_GE(firstSpace, 50.0f);
        // Reaches along the beam and the leg make the bar between its two overhangs.
        EXPECT_FLOAT_EQ(s.reachBefore + s.reachAfter + s.supportDepth,
                        s.cageLength + 2.0f * s.stirrupOverhang);
        // The bars turn down at the first regular cross bar, 30 + 5 d = 130 inside the outer face.
        EXPECT_FLOAT_EQ(c.column / 2.0f - 130.0f, s.reachBefore);
        const Kar& cage = gKar[s.cageKey - gKar.FirstNumber()];
        EXPECT_FLOAT_EQ(s.anchorage, cage.zone1Length);
        EXPECT_FLOAT_EQ(s.cageLength, cage.cageLength);
        EXPECT_GT(cage.zone1Length - cage.overhang, 0.0f);
    }
}

TEST(BeamEngine, IdenticalBeamsAndUnifPerMultiplyTheTotalsOnly) {
    StartRun(2);
    Floor f = TwoSpanFloor();
    const Designed r = Design(f, nullptr, 3);
    ASSERT_FALSE(r.error);
    EXPECT_EQ(3, r.spans[0].identicalCount);
    EXPECT_NEAR(156.25f * kF * 22400.0f * 6, r.Mass(2, 25), 1e-2);
    EXPECT_NEAR(1.68f * 6, r.totals.concreteVolume, 1e-4);
    EXPECT_NEAR(1.68f, r.spans[0].concreteVolume, 1e-5);
    EXPECT_NEAR(25.0f * kF * 5600.0f + 156.25f * kF * 5600.0f + 16.0f * kF * 28 * 480,
                r.spans[0].cageMass, 1e-4);
}

TEST(BeamEngine, DesignedTwiceGivesIdenticalBytes) {
    auto once = []() {
        StartRun();
        Floor f = TwoSpanFloor();
        return Design(f);
    };
    const Designed a = once();
    const Designed b = once();
    ASSERT_FALSE(a.error);
    ASSERT_EQ(0, std::memcmp(a.spans.data(), b.spans.data(), a.spans.size() * sizeof(BEAMSPAN)));
    ASSERT_EQ(0, std::memcmp(a.supports.data(), b.supports.data(),
                             a.supports.size() * sizeof(BEAMSUPPORT)));
    ASSERT_EQ(0, std::memcmp(&a.totals, &b.totals, sizeof(BeamAll)));
}

TEST(BeamEngine, ErrorLeavesMarksAndTotalsAsTheyWere) {
    StartRun();
    Floor good = TwoSpanFloor();
    BeamAll totals{};
    Design(good, &totals);
    ASSERT_EQ(0, gMsgError);
    const BeamAll before = totals;
    const uint16_t karBefore = gKar.Count();

    Floor bad = TwoSpanFloor();
    bad.arm.beamNumber = 2;
    bad.Span(1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1});  // ASW2 alone: no steel given
    const Designed r = Design(bad, &totals);
    EXPECT_TRUE(r.error);
    ASSERT_EQ(1u, r.ids.size());
    EXPECT_EQ(10007, r.ids[0]);
    EXPECT_EQ("ОШИБКА. В балке Бм2, пролет 2-3 не задана арматура.", r.Text(10007));
    EXPECT_EQ(0, r.spans[0].designed);
    EXPECT_EQ(0, r.spans[1].designed);
    EXPECT_EQ(2, gMarkCounter);  // the marks of the failed beam are given back
    EXPECT_EQ(0, std::memcmp(&before, &totals, sizeof(BeamAll)));
    EXPECT_EQ(karBefore, gKar.Count());
}

TEST(BeamEngine, BeamNumberZero) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.arm.beamNumber = 0;
    gMarkCounter = 7;
    const Designed r = Design(f);
    ASSERT_EQ(1u, r.ids.size());
    EXPECT_EQ("ОШИБКА. Неверны данные для балки Б0.", r.Text(10014));
    EXPECT_EQ(0, r.spans[0].designed);
    EXPECT_EQ(7, gMarkCounter);
}

// Messages of the engine, each from a small input that raises it.
TEST(BeamEngine, ErrorMessages) {
    const MessageCase cases[] = {
        {"half the section",
         [](Floor& f) {
             f.arm.segments = 4;
             f.Span(0, {2, 8, 800, 2}, {6, 1, 1, 6}, {3, 1, 1, 3});
         },
         10010, "ОШИБКА. В балке Бм1, пролет 1-2\n площадь арматуры больше 50% площади сечения."},
        {"bottom bars",
         [](Floor& f) {
             for (auto& w : f.beams) w.b = 150.0f;
             f.Span(0, {2, 60, 2}, {6, 1, 6}, {3, 1, 3});
         },
         10104,
         "ОШИБКА. В балке Бм1, пролет 1-2\n Продольная нижняя арматура не размещается.\n Задано "
         "AS1 = 60 см2. Необходимо разместить: 4 d32(пролетного каркаса)."},
        {"top bars",
         [](Floor& f) {
             for (auto& w : f.beams) w.b = 150.0f;
             f.Span(0, {2, 0, 2}, {6, 60, 6}, {3, 1, 3});
         },
         10004,
         "ОШИБКА. В балке Бм1, пролет 1-2\n продольная верхняя арматура не размещается.\n Задано "
         "AS2 = 60 см2. Необходимо разместить: 4 d32(пролетного каркаса)."},
        {"transverse bars",
         [](Floor& f) {
             f.Span(0, {2, 1, 2}, {6, 0.5f, 6}, {50, 1, 50});
         },
         10005,
         "ОШИБКА. В балке Бм1, пролет 1-2\n поперечная арматура не размещается.\n Задано ASW = "
         "50 см2/м."},
        {"support top bars",
         [](Floor& f) {
             f.Span(0, {2, 8, 2}, {40, 1, 6}, {3, 1, 3});
         },
         10006,
         "ОШИБКА. В балке Бм1, опора 1.\n продольная верхняя арматура не размещается.\n Задано AS2 "
         "= 40 см2. Необходимо разместить:\n 2 d10(пролетного каркаса) и 5 d32(опорного "
         "каркаса)."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Designed r = DesignChanged(c);
        EXPECT_TRUE(r.error);
        ASSERT_TRUE(r.Has(c.id));
        EXPECT_EQ(c.text, r.Text(c.id));
        for (const BEAMSPAN& s : r.spans) EXPECT_EQ(0, s.designed);
    }
}

// Warnings of the support cages: the beam is still designed.
TEST(BeamEngine, SupportCageWarnings) {
    const MessageCase cases[] = {
        {"support stirrups",
         [](Floor& f) {
             f.SetTransList({3, 4});
         },
         10087,
         "В балке Бм1 (узел 1) поперечная арматура опорного каркаса выбрана\n максимально "
         "допустимого диаметра 4."},
        {"joining bars",
         [](Floor& f) {
             f.Span(0, {60, 8, 2}, {6, 1, 6}, {3, 1, 3});
         },
         10089,
         "В балке Бм1 (узел 1) стыковые стержни выбраны\n максимально допустимого диаметра 32."},
        {"flat cage bottom bar",
         [](Floor& f) {
             f.arm.beamKind = 1;
             f.Span(0, {100, 10, 2}, {6, 1, 6}, {3, 1, 3});
         },
         10073,
         "В балке Бм1 (узел 1) нижний стержень опорного каркаса выбран\n максимально допустимого "
         "диаметра 32 мм площадью 8.04248 см2.\n Площадь стержня по расчету 50 см2."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Designed r = DesignChanged(c);
        EXPECT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        ASSERT_TRUE(r.Has(c.id));
        EXPECT_EQ(c.text, r.Text(c.id));
        EXPECT_EQ(1, r.spans[0].designed);
    }
    // The joining bars keep the largest listed diameter rather than a smaller one.
    StartRun();
    Floor f = TwoSpanFloor();
    f.Span(0, {60, 8, 2}, {6, 1, 6}, {3, 1, 3});
    EXPECT_FLOAT_EQ(32.0f, Design(f).supports[0].joinDiameter);
}

TEST(BeamEngine, TransverseMissWarnsOnEveryPass) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.Span(0, {2, 1, 2}, {6, 0.5f, 6}, {50, 1, 50});
    const Designed r = Design(f);
    int warnings = 0;
    for (int16_t id : r.ids) warnings += id == 10085;
    EXPECT_EQ(3, warnings);  // pitches 150, 100 and 50 all need more than 12 mm
    EXPECT_EQ(
        "В балке Бм1 (узлы 1-2) поперечная арматура пролетного каркаса выбрана\n максимально "
        "допустимого диаметра 12.",
        r.Text(10085));
}

TEST(BeamEngine, HighBeamNeedsWiderPitchThanTheAreaAllows) {
    StartRun();
    Floor f = TwoSpanFloor();
    for (auto& w : f.beams) w.h = 820.0f;
    // Bottom bars of 10 mm; 12 mm stirrups at 250 are too big for them, 10 mm at 200 is too dense.
    f.Span(0, {2, 1, 2}, {6, 0.5f, 6}, {7.6f, 1, 7.6f});
    const Designed r = Design(f);
    ASSERT_TRUE(r.Has(10005));
    EXPECT_FALSE(r.Has(10085));
}

TEST(BeamEngine, ShortCageRoomGivesOnePitchWarning) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.nodes[1].x = 0.9f;
    f.nodes[2].x = 6.9f;
    f.Span(0, {1, 1, 1}, {6, 2, 6}, {3, 1, 3});  // top bars govern: one pitch throughout
    const Designed r = Design(f);
    ASSERT_TRUE(r.Has(10109));
    EXPECT_EQ(
        "Балка Бм1, пролет 1-2. Пролетный каркас не размещается.\n Примите решение "
        "самостоятельно.\nРекомендуется: убрать какой-либо узел из списка <Опорные и крайние узлы "
        "балки>\n в окне <Армирование балок>.",
        r.Text(10109));
    EXPECT_EQ(2, r.spans[0].endStirrups);
    EXPECT_EQ(0, r.spans[0].midStirrups);
}

// One pitch throughout: the cage stands in the middle of its room between the two cage limits
// (250 from the nodes at columns of 400), its longitudinal bars reach its end transverse bars
// and run the whole room, whatever the room leaves beyond the 150 mm spaces.
TEST(BeamEngine, OnePitchCageFillsItsRoom) {
    const struct {
        float node2;  // x of the span's end node, m
        int bars;     // transverse bars
        float gap;    // bar end beyond the end transverse bar
        float second; // the second end bar's distance (0 = none)
    } cases[] = {
        {6.0f, 37, 50.0f, 0.0f},    // room 5500: 36 spaces and 50 at each end
        {6.09f, 38, 20.0f, 0.0f},   // room 5590: 37 spaces and 20
        {6.16f, 38, 5.0f, 50.0f},   // room 5660: 55 at each end, a second end bar at 50
        {6.245f, 39, 22.5f, 0.0f},  // room 5745: half millimetres stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node2);
        StartRun();
        Floor f = TwoSpanFloor();
        f.nodes[1].x = c.node2;
        f.Span(0, {1, 1, 1}, {6, 2, 6}, {3, 1, 3});  // top bars govern: one pitch throughout
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSPAN& s = r.spans[0];
        ASSERT_EQ(0, s.midStirrups);
        ASSERT_FLOAT_EQ(150.0f, s.endPitch);
        EXPECT_EQ(c.bars, s.endStirrups);
        EXPECT_FLOAT_EQ(c.gap, s.endGap);
        EXPECT_FLOAT_EQ(c.second, s.endOverhang);
        EXPECT_FLOAT_EQ((c.bars - 1) * 150.0f + 2 * c.second, s.cageLength);
        const float room = std::round(c.node2 * 1000.0f) - 500.0f;
        EXPECT_FLOAT_EQ(room, SpanCageBarLength(s));
    }
}

TEST(BeamEngine, CageCountFollowsTheWidth) {
    const struct {
        float b;
        int cages;
    } cases[] = {{150.0f, 1}, {150.5f, 2}, {350.0f, 2}, {350.5f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b);
        StartRun();
        Floor f = TwoSpanFloor();
        for (auto& w : f.beams) w.b = c.b;
        f.Span(0, {1, 2, 1}, {1, 0.5f, 1}, {1, 0.5f, 1});
        f.Span(1, {1, 2, 1}, {1, 0.5f, 1}, {1, 0.5f, 1});
        const Designed r = Design(f);
        EXPECT_EQ(c.cages, r.spans[0].cageCount);
    }
}

TEST(BeamEngine, D12RaisesSmallLongitudinalBars) {
    StartRun();
    Floor f = TwoSpanFloor();
    gD12 = 1;
    f.SetLongList({8, 10, 14, 16, 20, 25, 32});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error);
    for (const BEAMSPAN& s : r.spans) {
        EXPECT_GE(FieldValue(s.topDiameter), 12.0f);
        EXPECT_GE(FieldValue(s.bottomDiameter), 12.0f);
        EXPECT_FLOAT_EQ(14.0f, s.topDiameter);  // 12 is not listed: the next one
    }
}

// Second bottom bar: cut back where the top area allows, and only when the cut-back is positive,
// so that the shortened bar never comes out longer than its cage.
TEST(BeamEngine, ShortenedSecondBottomBar) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.arm.segments = 6;
    // 20 cm2 at the bottom: two bars of 28 per cage. One bar per cage is R = 12.315 cm2; the top
    // area passes it near both ends of span 0 (cut 1578.8 - anchorage 801.4 -> 780 at each end)
    // and only near the start of span 1.
    f.Span(0, {2, 20, 20, 20, 20, 2}, {10, 14, 13, 13, 14, 10}, {3, 1, 1, 1, 1, 3});
    f.Span(1, {2, 20, 20, 20, 20, 2}, {10, 14, 5, 5, 5, 5}, {3, 1, 1, 1, 1, 3});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSPAN& s = r.spans[0];
    ASSERT_EQ(2, s.bottomBars);
    EXPECT_FLOAT_EQ(28.0f, s.bottomDiameter);
    EXPECT_FLOAT_EQ(55.0f, s.pairPitch);
    EXPECT_FLOAT_EQ(5550.0f, s.cageLength);
    EXPECT_FLOAT_EQ(530.0f, s.cutBack);  // 780 - the cage limit 250
    EXPECT_FLOAT_EQ(4490.0f, s.cutBarLength);
    const float lt = 2 * s.endGap + s.cageLength;
    EXPECT_NEAR(s.topBars * s.topDiameter * s.topDiameter / 4 * kF * lt +
                    196.0f * kF * (4490.0f + lt) + 16.0f * kF * 28 * s.stirrupLength,
                s.cageMass, 1e-4);
    // Span 1: 780 at the start, nothing at the end: min(530, -250) is no cut at all.
    EXPECT_EQ(2, r.spans[1].bottomBars);
    EXPECT_FLOAT_EQ(0.0f, r.spans[1].cutBack);
    EXPECT_FLOAT_EQ(0.0f, r.spans[1].cutBarLength);
}

// A beam of 800: three zones of 250 and 500, one intermediate bar per cage with its ties.
TEST(BeamEngine, HighBeamGetsSideBarsAndTies) {
    StartRun();
    Floor f = TwoSpanFloor();
    for (auto& w : f.beams) w.h = 800.0f;
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSPAN& s = r.spans[0];
    EXPECT_FLOAT_EQ(740.0f, s.axisDistance);
    EXPECT_FLOAT_EQ(780.0f, s.stirrupLength);
    EXPECT_FLOAT_EQ(250.0f, s.endPitch);
    EXPECT_EQ(6, s.endStirrups);
    EXPECT_FLOAT_EQ(1500.0f, s.endZone);
    EXPECT_EQ(6, s.midStirrups);
    EXPECT_FLOAT_EQ(500.0f, s.midPitch);
    EXPECT_FLOAT_EQ(2500.0f, s.midZone);
    EXPECT_FLOAT_EQ(50.0f, s.endGap);
    EXPECT_FLOAT_EQ(0.0f, s.endOverhang);
    EXPECT_FLOAT_EQ(5500.0f, s.cageLength);
    EXPECT_EQ(1, FieldValue(s.sideBarCount));
    EXPECT_FLOAT_EQ(370.0f, s.sideBarPitch);
    EXPECT_FLOAT_EQ(10.0f, s.sideBarDiameter);
    EXPECT_FLOAT_EQ(500.0f, s.linkPitch);
    EXPECT_EQ(24, s.linkCount);
    EXPECT_FLOAT_EQ(8.0f, s.tieDiameter);
    EXPECT_FLOAT_EQ(75.0f, s.tieLeg);
    EXPECT_FLOAT_EQ(245.0f, s.tieLength);
    EXPECT_FLOAT_EQ(500.0f, s.tiePitch);
    EXPECT_EQ(12, s.tieCount);
    EXPECT_NEAR(16.0f * kF * 395.0f, s.tieMass, 1e-6);
    // The intermediate bar runs the length of the cage's other longitudinal bars.
    EXPECT_NEAR(s.cageMass + 25.0f * kF * (2.0f * s.endGap + s.cageLength), s.cageMassWithSideBars,
                1e-5);
    EXPECT_FLOAT_EQ(2.0f * s.endGap + s.cageLength, 5600.0f);
    EXPECT_GT(s.cageKey2, 0);  // both cages carry the side bars
    EXPECT_EQ(0, s.cageKey);
    EXPECT_GT(s.tieKey, 0);
    EXPECT_GT(FieldValue(s.tiePos), 0);
    // Stirrups 780 x 28 and links 395 x 24 per span, and the ties 395 x 12, all of 8 mm (A-I).
    EXPECT_NEAR(16.0f * kF * 2 * (780.0f * (2 * 6 + 6) * 2 + 395.0f * 24 + 395.0f * 12),
                r.Mass(0, 8), 1e-3);
}

TEST(BeamEngine, WrappedMesh) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.arm.meshFlag = 1;
    const Designed r = Design(f);
    ASSERT_FALSE(r.error);
    for (const BEAMSPAN& s : r.spans) {
        EXPECT_EQ(1, FieldValue(s.meshWrap));
        EXPECT_FLOAT_EQ(3.0f, s.meshWire);
        EXPECT_FLOAT_EQ(20.0f, s.meshOverhang);
        EXPECT_FLOAT_EQ(150.0f, s.meshPitch);
        EXPECT_EQ(38, FieldValue(s.meshLengthSteps));
        EXPECT_FLOAT_EQ(5740.0f, s.meshLength);
        EXPECT_EQ(9, FieldValue(s.meshWidthSteps));
        EXPECT_FLOAT_EQ(1390.0f, s.meshWidth);
        EXPECT_NEAR(2.25f * kF * (5740.0f * 10 + 1390.0f * 39), s.meshMass, 1e-5);
        EXPECT_GT(s.meshKey, 0);
        EXPECT_EQ(FieldValue(r.spans[0].meshPos), FieldValue(s.meshPos));
    }
    EXPECT_GT(r.spans[0].meshPos, r.supports[1].cagePos);
    EXPECT_NEAR(2 * 2.25f * kF * (5740.0f * 10 + 1390.0f * 39), r.Mass(6, 3), 1e-4);
}

// A carrying beam over three columns: flat support cages at the inner column too.
TEST(BeamEngine, CarryingBeamInnerFlatSupportCage) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.arm.beamKind = 1;
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSUPPORT& s = r.supports[1];
    // Atop 6 over 2 cages beside the 2 span cages: one bar of 20 each.
    EXPECT_EQ(2, s.cages);
    EXPECT_EQ(1, s.topBars);
    EXPECT_FLOAT_EQ(20.0f, s.topDiameter);
    EXPECT_FLOAT_EQ(6.0f, s.stirrupDiameter);  // weldable 5, listed 6
    EXPECT_FLOAT_EQ(10.0f, s.bottomDiameter);  // 6 + 4, listed 10
    EXPECT_FLOAT_EQ(500.0f, s.bottomReach);    // 400 + 100
    // Reaches 5600 / 3 + 200 = 2066.7 before and 5600 / 4 + 200 = 1600 after: 13 and 10 bars
    // (pitches 200 rounded up), then the pitch limited to 150.
    EXPECT_EQ(13, s.stirrups);
    EXPECT_EQ(10, s.topBars2);
    EXPECT_FLOAT_EQ(150.0f, s.stirrupPitch);
    EXPECT_FLOAT_EQ(23 * 150.0f + 500.0f, s.cageLength);
    EXPECT_FLOAT_EQ(20.0f, s.stirrupOverhang);
    EXPECT_FLOAT_EQ(500.0f - 30.0f - 25.0f, s.axisDistance);  // 32.5 to the nearest 5 is 30
    EXPECT_FLOAT_EQ(40.0f + 445.0f, s.stirrupLength);
    EXPECT_FLOAT_EQ(2230.0f, s.splitBefore);  // 1950 x 3950 / 3450
    EXPECT_FLOAT_EQ(1720.0f, s.splitAfter);   // 1500 x 3950 / 3450
    EXPECT_FLOAT_EQ(s.splitBefore, s.groupAfter);
    EXPECT_FLOAT_EQ(s.splitAfter, s.groupBefore);
    EXPECT_EQ(0, s.joinCount);

    // The first support: 2 cages of one 20 bar, anchorage 572.4 + 50 -> 620 deeper than the
    // column, so the cage ends 420 into it and its top bar runs on 200.
    const BEAMSUPPORT& e = r.supports[0];
    EXPECT_EQ(2, e.cages);
    EXPECT_EQ(1, e.topBars);
    EXPECT_FLOAT_EQ(20.0f, e.topDiameter);
    EXPECT_FLOAT_EQ(6.0f, e.stirrupDiameter);
    EXPECT_FLOAT_EQ(14.0f, e.bottomDiameter);  // half of 25, listed 14
    EXPECT_FLOAT_EQ(620.0f, e.anchorage);
    EXPECT_EQ(13, e.stirrups);
    EXPECT_FLOAT_EQ(150.0f, e.stirrupPitch);
    EXPECT_FLOAT_EQ(440.0f, e.axisDistance);
    EXPECT_FLOAT_EQ(480.0f, e.stirrupLength);
    EXPECT_FLOAT_EQ(420.0f, e.supportDepth);
    EXPECT_FLOAT_EQ(200.0f, e.bottomReach);
    EXPECT_FLOAT_EQ(2220.0f, e.reachAfter);
    EXPECT_FLOAT_EQ(170.0f, e.reachBefore);
    EXPECT_FLOAT_EQ(2390.0f, e.cageLength);
    EXPECT_FLOAT_EQ(2390.0f, e.bottomLength);
    EXPECT_FLOAT_EQ(100.0f, e.bottomExtra);  // 80 raised to 100
    // The top bar is the cage length (its end projection included) and its leg.
    EXPECT_NEAR(100.0f * kF * 2590.0f + 49.0f * kF * 2490.0f + 9.0f * kF * 480.0f * 14, e.cageMass,
                1e-5);
    const float top = 40.0f + s.cageLength;
    EXPECT_NEAR(100.0f * kF * top + 25.0f * kF * top + 9.0f * kF * 485.0f * 25, s.cageMass, 1e-5);
}

// An inner wide cage whose bars need two groups, laid in two rows; with more steel, 10006 counts
// the bars of both groups.
TEST(BeamEngine, InnerWideCageOfTwoGroups) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.Span(1, {2, 8, 2}, {30, 1, 6}, {3, 1, 3});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSUPPORT& s = r.supports[1];
    EXPECT_EQ(2, s.cages);
    EXPECT_EQ(3, s.topBars);
    EXPECT_EQ(2, s.topBars2);
    EXPECT_FLOAT_EQ(28.0f, s.topDiameter);
    EXPECT_FLOAT_EQ(32.0f, s.topDiameter2);
    EXPECT_FLOAT_EQ(8.0f, s.stirrupDiameter);
    EXPECT_FLOAT_EQ(85.0f, s.bottomLength);  // (260 - 2 x 32 - 28) / 2 = 84
    EXPECT_FLOAT_EQ(110.0f, s.bottomExtra);  // two rows: 2 x 85 - 28 - 32
    EXPECT_EQ(5, s.stirrups);
    EXPECT_FLOAT_EQ(550.0f, s.stirrupPitch);
    EXPECT_FLOAT_EQ(3550.0f, s.cageLength);
    EXPECT_FLOAT_EQ(20.0f, s.stirrupOverhang);
    EXPECT_FLOAT_EQ(2000.0f, s.splitBefore);
    EXPECT_FLOAT_EQ(1550.0f, s.splitAfter);
    EXPECT_NEAR(196.0f * kF * 3590.0f * 3 + 16.0f * kF * 8600.0f, s.cageMass, 1e-4);
    EXPECT_NEAR(256.0f * kF * 3590.0f * 2 + 16.0f * kF * 8600.0f, s.cageMass2, 1e-4);
    EXPECT_GT(s.cageKey2, 0);
    EXPECT_NE(s.cageKey, s.cageKey2);
    // 30 cm2 of joining bars over two cages need 43.7 mm: the largest listed, with the warning.
    EXPECT_FLOAT_EQ(32.0f, s.joinDiameter);
    EXPECT_EQ(
        "В балке Бм1 (узел 2) стыковые стержни выбраны\n максимально допустимого диаметра 32.",
        r.Text(10089));

    StartRun();
    f.Span(1, {2, 8, 2}, {60, 1, 6}, {3, 1, 3});
    const Designed e = Design(f);
    EXPECT_TRUE(e.error);
    EXPECT_EQ(
        "ОШИБКА. В балке Бм1, опора 2.\n продольная верхняя арматура не размещается.\n Задано AS2 "
        "= 60 см2. Необходимо разместить:\n 2 d10(пролетного каркаса) и 8 d32(опорного каркаса).",
        e.Text(10006));
}

// Four supports, the middle span at most half of both neighbours: the two cages around it join.
TEST(BeamEngine, ShortMiddleSpanJoinsTheSupportCages) {
    StartRun();
    Floor f;
    f.Node(1, 0.0f, 0.0f, 1, 1);
    f.Node(2, 6.0f, 0.0f, 1, 2);
    f.Node(3, 8.0f, 0.0f, 1, 2);
    f.Node(4, 14.0f, 0.0f, 1, 1);
    for (int16_t n = 1; n <= 4; ++n) f.Column(n, n, 400.0f, 400.0f);
    f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 500.0f, 300.0f, 0);
    f.Beam(1, 3, 4, 500.0f, 300.0f, 0);
    f.Lists({1, 2, 3, 4});
    for (int i = 0; i < 3; ++i) f.Span(i, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSUPPORT& a = r.supports[1];
    const BEAMSUPPORT& z = r.supports[2];
    EXPECT_FLOAT_EQ(0.0f, z.cageLength);
    EXPECT_FLOAT_EQ(0.0f, z.cageMass);
    EXPECT_FLOAT_EQ(2000.0f, a.splitAfter);
    EXPECT_FLOAT_EQ(2000.0f, a.reachAfter);
    EXPECT_FLOAT_EQ(2000.0f, a.groupAfter);
    EXPECT_FLOAT_EQ(2000.0f, a.zoneAfter);
    EXPECT_FLOAT_EQ(0.0f, z.splitBefore);
    EXPECT_FLOAT_EQ(0.0f, z.reachBefore);
    // Both cages were 4100 long, split 2050 / 2050: joined length 4100 + 2000 - 800 = 5300 in
    // 9 pitches of 590.
    EXPECT_EQ(9, a.stirrups);
    EXPECT_EQ(9, z.stirrups);
    EXPECT_FLOAT_EQ(590.0f, a.stirrupPitch);
    EXPECT_FLOAT_EQ(590.0f, z.stirrupPitch);
    EXPECT_FLOAT_EQ(9 * 590.0f + 800.0f, a.cageLength);
    EXPECT_FLOAT_EQ(2050.0f, a.splitBefore);
    EXPECT_FLOAT_EQ(2050.0f, a.groupBefore);
    EXPECT_FLOAT_EQ(2050.0f, z.splitAfter);
    EXPECT_FLOAT_EQ(2050.0f, z.groupAfter);
    EXPECT_NEAR(64.0f * kF * 6150.0f * 3 + 9.0f * kF * 860.0f * 14, a.cageMass, 1e-4);
    EXPECT_EQ(a.topBars, z.topBars);
    EXPECT_FLOAT_EQ(a.topDiameter, z.topDiameter);
    // The empty second cage takes the keys and positions of the joined one.
    EXPECT_EQ(a.cageKey, z.cageKey);
    EXPECT_EQ(a.cagePos, z.cagePos);
}

// A beam carrying a crossing beam in its span: flat support cages and a hanger set.
// Steel the floor totals hold, and steel of the products and details registered for it.
float TotalsSteel(const BeamAll& t) {
    float kg = 0.0f;
    for (int slot = 0; slot < 8; ++slot)
        for (int i = 0; i < t.diaCount[slot]; ++i) kg += t.mass[slot][i];
    return kg;
}

float ProductSteel() {
    float kg = 0.0f;
    for (uint16_t i = 0; i < gKar.Count(); ++i) kg += gKar[i].count * gKar[i].mass;
    for (uint16_t i = 0; i < gDet.Count(); ++i) kg += gDet[i].count * gDet[i].mass;
    for (uint16_t i = 0; i < gNet.Count(); ++i) kg += gNet[i].count * gNet[i].mass;
    return kg;
}

// The cages of two inner supports joined over a short span: the floor totals lose exactly what
// the two cages had booked and gain the joined cage, so they weigh what the products weigh; the
// joined flat cage of a carrying beam weighs the rows its sheet lists (top and bottom bars over
// its length and both overhangs, one zone of cross bars).
TEST(BeamEngine, JoinedSupportCageWeighsItsBarsInTheTotals) {
    for (int16_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        StartRun();
        Floor f;
        f.arm.beamKind = kind;
        f.Node(1, 0.0f, 0.0f, 1, 1);
        f.Node(2, 6.0f, 0.0f, 1, 2);
        f.Node(3, 8.0f, 0.0f, 1, 2);
        f.Node(4, 14.0f, 0.0f, 1, 1);
        for (int16_t n = 1; n <= 4; ++n) f.Column(n, n, 400.0f, 400.0f);
        for (int16_t n = 1; n <= 3; ++n) f.Beam(1, n, n + 1, 500.0f, 300.0f, 0);
        f.Lists({1, 2, 3, 4});
        for (int i = 0; i < 3; ++i) f.Span(i, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSUPPORT& a = r.supports[1];
        ASSERT_FLOAT_EQ(0.0f, r.supports[2].cageLength);  // joined into the cage at node 2
        EXPECT_NEAR(ProductSteel(), TotalsSteel(r.totals), 0.01f);
        if (kind == 0) continue;
        const Kar& k = gKar[a.cageKey - gKar.FirstNumber()];
        EXPECT_FLOAT_EQ(0.0f, k.zone2Length);  // no gap over the support
        const float bars = 2.0f * k.overhang + k.cageLength;
        const float rows = k.bars2 * kF * k.diameter2 * k.diameter2 / 4.0f * bars +
                           kF * k.diameter3 * k.diameter3 / 4.0f * bars +
                           (k.zone2Count + 1) * kF * k.transDiameter * k.transDiameter / 4.0f *
                               k.value3;
        EXPECT_NEAR(rows, k.mass, 1e-3f);
    }
}

TEST(BeamEngine, CarryingBeamGetsHangersAndFlatSupportCages) {
    StartRun();
    Floor f;
    f.Node(1, 0.0f, 0.0f, 1, 1);
    f.Node(2, 3.0f, 0.0f, 0, 3);  // the beam passes, the crossing beam ends
    f.Node(3, 6.0f, 0.0f, 1, 1);
    f.Node(4, 3.0f, 4.0f, 1, 1);
    f.Column(1, 1, 400.0f, 400.0f);
    f.Column(3, 3, 400.0f, 400.0f);
    f.Column(4, 4, 400.0f, 400.0f);
    f.Beam(1, 1, 2, 600.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 600.0f, 300.0f, 0);
    f.Beam(2, 2, 4, 400.0f, 200.0f, 1);
    f.Lists({1, 2, 3}, {1, 3});
    f.arm.beamKind = 1;
    f.Span(0, {2, 10, 2}, {6, 1, 6}, {3, 1, 3});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSPAN& s = r.spans[0];
    EXPECT_EQ(1, s.beamKind);
    EXPECT_FLOAT_EQ(370.0f, s.bearingStart);  // default bearing of a carrying beam
    EXPECT_EQ(2, s.hangerCount);
    EXPECT_FLOAT_EQ(500.0f, s.hangerHeight);
    EXPECT_FLOAT_EQ(std::max(FieldValue(s.stirrupDiameter), 6.0f), FieldValue(s.hangerDiameter));
    EXPECT_FLOAT_EQ(20.0f, s.hangerLeg);
    EXPECT_FLOAT_EQ(170.0f, s.hangerWidth);  // ((600 - 400 - 50) * 2 + 200) / 3 = 166.7 -> 170
    const float set = (2 * 20.0f + 500.0f) * 4 + (3 * 170.0f + 2 * 20.0f) * 3;
    EXPECT_NEAR(s.hangerDiameter * s.hangerDiameter / 4 * kF * set, s.hangerMass, 1e-5);
    EXPECT_GT(s.hangerKey, 0);
    EXPECT_GT(s.hangerPos, 0);
    for (const BEAMSUPPORT& sup : r.supports) {
        EXPECT_EQ(3, sup.kind);
        EXPECT_GE(sup.cages, 2);  // flat support cages beside the span cages
        EXPECT_GT(FieldValue(sup.bottomDiameter), 0.0f);
        EXPECT_GT(FieldValue(sup.stirrupLength), 0.0f);
        EXPECT_FLOAT_EQ(0.0f, sup.joinCount);  // no joining bars in a carrying beam
    }
}

// A carrying beam of one 9 m span with crossing beams framing in 2 m from each end: the end zones
// reach the first crossing beam, and the cage limits follow the hanger adjustment.
TEST(BeamEngine, CarryingBeamEndZonesReachTheOuterCrossingBeams) {
    StartRun();
    Floor f;
    f.Node(1, 0.0f, 0.0f, 1, 1);
    f.Node(2, 2.0f, 0.0f, 0, 3);
    f.Node(3, 7.0f, 0.0f, 0, 3);
    f.Node(4, 9.0f, 0.0f, 1, 1);
    f.Node(5, 2.0f, 4.0f, 1, 1);
    f.Node(6, 7.0f, 4.0f, 1, 1);
    for (int16_t n : {1, 4, 5, 6}) f.Column(n, n, 400.0f, 400.0f);
    f.Beam(1, 1, 2, 600.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 600.0f, 300.0f, 0);
    f.Beam(1, 3, 4, 600.0f, 300.0f, 0);
    f.Beam(2, 2, 5, 400.0f, 200.0f, 1);
    f.Beam(3, 3, 6, 450.0f, 250.0f, 1);
    f.Lists({1, 2, 3, 4}, {1, 4});
    f.arm.beamKind = 1;
    f.Span(0, {2, 10, 2}, {6, 1, 6}, {3, 1, 3});
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSPAN& s = r.spans[0];
    EXPECT_FLOAT_EQ(8600.0f, s.clearSpan);
    EXPECT_EQ(1, s.bottomBars);
    EXPECT_FLOAT_EQ(28.0f, s.bottomDiameter);
    EXPECT_FLOAT_EQ(8.0f, s.stirrupDiameter);
    // Zone: 2000 - 200 at both ends (below a third of 8600); middle pitch 0.75 x 600 -> 450.
    EXPECT_FLOAT_EQ(200.0f, s.endPitch);
    EXPECT_EQ(9, s.endStirrups);
    EXPECT_FLOAT_EQ(1800.0f, s.endZone);
    EXPECT_EQ(12, s.midStirrups);  // trunc(5000 / 450 + 1)
    EXPECT_FLOAT_EQ(450.0f, s.midPitch);
    EXPECT_FLOAT_EQ(4950.0f, s.midZone);
    EXPECT_FLOAT_EQ(25.0f, s.endGap);
    EXPECT_FLOAT_EQ(0.0f, s.endOverhang);
    EXPECT_FLOAT_EQ(8550.0f, s.cageLength);
    // Two hangers at each crossing beam; the highest is 450, the narrowest 200.
    EXPECT_EQ(4, s.hangerCount);
    EXPECT_FLOAT_EQ(8.0f, s.hangerDiameter);
    EXPECT_FLOAT_EQ(130.0f, s.hangerWidth);  // ((600 - 450 - 50) x 2 + 200) / 3 = 133.3
    // The cage is 50 longer than its room of 8500: q = -25 comes off both limits, 250 + 25,
    // rounded up to 5.
    EXPECT_FLOAT_EQ(275.0f, r.supports[0].cageLimitAfter);
    EXPECT_FLOAT_EQ(275.0f, r.supports[1].cageLimitBefore);
    EXPECT_FLOAT_EQ(90.0f, s.linkLeg);  // hook of an 8 mm link on 28 mm bars
    EXPECT_FLOAT_EQ(245.0f, s.linkLength);
    EXPECT_FLOAT_EQ(400.0f, s.linkPitch);  // no ASW2: twice the end pitch
    EXPECT_EQ(44, s.linkCount);
}

// A carrying beam of one 6 m span bearing on two masonry walls (no support cages), with one
// crossing beam framing in at mid-span: two hangers. Its 4 mm transverse bars leave the 6 mm
// hangers alone under their diameter in the floor totals, which must hold as many hanger sets as
// the product list counts.
// A beam of 500 carrying a crossing beam of depth `crossingH` (200 wide) at mid-span, on walls at
// both ends, welded with 4 mm transverse bars.
Floor CarryingBeamFloor(float crossingH) {
    Floor f;
    f.Node(1, 0.0f, 0.0f, 0, 1, 1);
    f.Node(2, 3.0f, 0.0f, 0, 3);  // the beam passes, the crossing beam ends
    f.Node(3, 6.0f, 0.0f, 0, 1, 1);
    f.Node(4, 0.0f, 4.0f, 0, 0, 1);
    f.Node(5, 3.0f, 4.0f, 1, 1);
    f.Node(6, 6.0f, 4.0f, 0, 0, 1);
    f.Column(5, 5, 400.0f, 400.0f);
    f.Wall(1, 4, 380.0f, 1);
    f.Wall(3, 6, 380.0f, 1);
    f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 500.0f, 300.0f, 0);
    f.Beam(2, 2, 5, crossingH, 200.0f, 1);
    f.Lists({1, 2, 3}, {1, 3});
    f.arm.beamKind = 1;
    f.SetTransList({4, 6, 8});
    f.Span(0, {1, 4, 1}, {0.5f, 0.5f, 0.5f}, {1, 1, 1});
    return f;
}

TEST(BeamEngine, HangerSetsInTheFloorTotalsMatchTheProductCount) {
    StartRun();
    Floor f = CarryingBeamFloor(400.0f);
    const Designed r = Design(f, nullptr, 2);  // two beams of this number
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    for (const BEAMSUPPORT& sup : r.supports) {
        EXPECT_EQ(2, sup.kind);
        EXPECT_EQ(2, sup.variant);
        EXPECT_FLOAT_EQ(0.0f, sup.cageLength);
    }
    const BEAMSPAN& s = r.spans[0];
    // Bottom bars 20 sqrt(2 / pi) = 16.0 -> 16, welded with 4 mm transverse bars.
    EXPECT_FLOAT_EQ(16.0f, s.bottomDiameter);
    EXPECT_FLOAT_EQ(4.0f, s.stirrupDiameter);
    EXPECT_EQ(2, s.hangerCount);
    EXPECT_FLOAT_EQ(6.0f, s.hangerDiameter);  // at least 6
    EXPECT_FLOAT_EQ(400.0f, s.hangerHeight);  // 500 - 100
    EXPECT_FLOAT_EQ(20.0f, s.hangerLeg);      // 1.5 x 6 = 9, at least 20
    EXPECT_FLOAT_EQ(100.0f, s.hangerWidth);   // ((500 - 400 - 50) x 2 + 200) / 3
    const float set = (2 * 20.0f + 400.0f) * 4 + (3 * 100.0f + 2 * 20.0f) * 3;  // 2780
    EXPECT_NEAR(9.0f * kF * set, s.hangerMass, 1e-6);
    const Net& hangers = gNet[s.hangerKey - gNet.FirstNumber()];
    EXPECT_EQ(0, hangers.kind);
    EXPECT_EQ(4, hangers.count);  // two hangers, two beams
    EXPECT_FLOAT_EQ(6.0f, hangers.d1);
    EXPECT_NEAR(9.0f * kF * set, hangers.mass, 1e-6);
    // The transverse class holds the 6 mm hangers alone: four sets, as many as the list counts.
    EXPECT_NEAR(hangers.count * hangers.mass, r.Mass(0, 6), 1e-4);
    EXPECT_NEAR(4 * 9.0f * kF * set, r.Mass(0, 6), 1e-4);
}

// Crossing beams as deep as the carrying beam or deeper leave no width for a hanger set: the span
// takes no hangers, lists no set and books no hanger steel.
TEST(BeamEngine, CrossingBeamsTooDeepForHangersGiveNone) {
    const struct {
        float crossingH;
        int hangers;
        float width;
    } cases[] = {
        {400.0f, 2, 100.0f},  // ((500 - 400 - 50) x 2 + 200) / 3
        {550.0f, 0, 0.0f},    // ((500 - 550 - 50) x 2 + 200) / 3 = 0
        {600.0f, 0, 0.0f},    // below zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crossingH);
        StartRun();
        Floor f = CarryingBeamFloor(c.crossingH);
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSPAN& s = r.spans[0];
        EXPECT_EQ(c.hangers, s.hangerCount);
        EXPECT_FLOAT_EQ(c.width, s.hangerWidth);
        EXPECT_EQ(c.hangers > 0, s.hangerKey > 0);
        EXPECT_EQ(c.hangers > 0 ? 1 : 0, gNet.Count());
        // The 6 mm transverse class holds the hangers alone.
        EXPECT_EQ(c.hangers > 0, r.Mass(0, 6) > 0.0f);
        if (c.hangers == 0) {
            EXPECT_FLOAT_EQ(0.0f, s.hangerMass);
            EXPECT_EQ(0, s.hangerPos);
        }
    }
}

// The anchor bar at a wall bearing of the last support reads the bearing at that end of the
// working beam: its start bearing when the beam runs from the second support to the first.
TEST(BeamEngine, LastWallBearingAnchorFollowsTheWorkingBeamDirection) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        StartRun();
        Floor f = TwoSpanFloor();
        if (reversed) {
            for (BALKA& w : f.beams) std::swap(w.startNode, w.endNode);
        }
        f.beams[0].aStart = 300.0f;
        f.beams[0].aEnd = 150.0f;
        f.columns.erase(f.columns.begin() + 2);
        f.nodes[2].columnCount = 0;
        f.nodes[2].wallEnds = 1;
        f.Wall(3, 6, 380.0f, 1);
        f.Span(1, {1, 9, 1}, {6, 1, 6}, {3, 1, 3});
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSUPPORT& last = r.supports[2];
        EXPECT_EQ(2, last.variant);
        EXPECT_FLOAT_EQ(40.0f, last.faceBefore);  // 380 / 2 less the end bearing 150
        EXPECT_FLOAT_EQ(25.0f, r.spans[1].bottomDiameter);
        // 150 - 20 is below 10 x 25, 300 - 20 is not.
        EXPECT_EQ(reversed ? 0 : 1, r.spans[1].anchorEnd);
        EXPECT_FLOAT_EQ(reversed ? 0.0f : 12.0f, r.spans[1].anchorDiameter);
    }
}

TEST(BeamEngine, WallBearingGetsNoSupportCageButMayGetAnAnchor) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.columns.erase(f.columns.begin() + 2);
    f.columns.erase(f.columns.begin());
    f.nodes[0].columnCount = 0;
    f.nodes[0].wallEnds = 1;
    f.Wall(1, 5, 380.0f, 1);  // masonry wall: the beam bears on it
    f.beams[0].aStart = 200.0f;
    f.nodes[2].columnCount = 0;
    f.nodes[2].wallEnds = 1;
    f.Wall(3, 6, 380.0f, 0);  // concrete wall at the far end
    const Designed r = Design(f);
    ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
    const BEAMSUPPORT& first = r.supports[0];
    EXPECT_EQ(2, first.kind);
    EXPECT_EQ(2, first.variant);
    EXPECT_FLOAT_EQ(380.0f / 2 - 200.0f, first.faceAfter);
    EXPECT_FLOAT_EQ(0.0f, first.cageLength);
    EXPECT_EQ(0, first.cageKey);
    EXPECT_FLOAT_EQ(0.0f, first.joinLenAfter);
    // 200 - 20 is below 10 x 25: an anchor bar of half the bottom bar, the largest listed 12.
    EXPECT_EQ(1, r.spans[0].anchorStart);
    EXPECT_FLOAT_EQ(12.0f, r.spans[0].anchorDiameter);
    EXPECT_EQ(0, r.spans[1].anchorEnd);
    const BEAMSUPPORT& last = r.supports[2];
    EXPECT_EQ(2, last.kind);
    EXPECT_EQ(1, last.variant);
    EXPECT_FLOAT_EQ(190.0f, last.faceBefore);
    EXPECT_GT(last.cageLength, 0.0f);
}

// A two-span beam on two columns with a 2 m cantilever beyond one of them, once at the last
// support and once, mirrored, at the first. With three points per span the top steel of every
// span is the largest of its three top values when the beam has a free end, at either end: the
// cantilever's root value of 8 cm2, not the 2 cm2 at its middle point.
Floor CantileverFloor(bool atLast) {
    Floor f;
    const float x1 = atLast ? 6.0f : 2.0f;
    f.Node(1, 0.0f, 0.0f, atLast ? 1 : 0, 1);
    f.Node(2, x1, 0.0f, 1, 2);
    f.Node(3, 8.0f, 0.0f, atLast ? 0 : 1, 1);
    f.Column(1, atLast ? 1 : 2, 400.0f, 400.0f);
    f.Column(2, atLast ? 2 : 3, 400.0f, 400.0f);
    f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 500.0f, 300.0f, 0);
    f.Lists({1, 2, 3});
    const int root = atLast ? 0 : 1;
    const int cantilever = atLast ? 1 : 0;
    f.Span(root, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    if (atLast) {
        f.Span(cantilever, {0.5f, 0.5f, 0.5f}, {8, 2, 0}, {3, 2, 1});
    } else {
        f.Span(cantilever, {0.5f, 0.5f, 0.5f}, {0, 2, 8}, {1, 2, 3});
    }
    return f;
}

TEST(BeamEngine, CantileverAtEitherEndTakesItsRootTopSteel) {
    std::vector<Designed> results;
    for (const bool atLast : {true, false}) {
        SCOPED_TRACE(atLast ? "cantilever at the last support" : "at the first support");
        StartRun();
        Floor f = CantileverFloor(atLast);
        results.push_back(Design(f));
        const Designed& r = results.back();
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSPAN& cantilever = r.spans[atLast ? 1 : 0];
        const BEAMSPAN& root = r.spans[atLast ? 0 : 1];
        EXPECT_EQ(4, r.supports[atLast ? 2 : 0].kind);  // the free end
        // The cantilever: top bars govern with 8 / 2 cages = 4 cm2 a cage: 20 sqrt(4 / pi) =
        // 22.6 -> one bar of 25 in each of two cages (its middle value 2 would give 12).
        EXPECT_FLOAT_EQ(2000.0f, cantilever.spanLength);
        EXPECT_EQ(2, cantilever.cageCount);
        EXPECT_EQ(1, FieldValue(cantilever.topBars));
        EXPECT_FLOAT_EQ(25.0f, cantilever.topDiameter);
        // The span behind it: bottom bars govern (8 >= 6), its top bars come from the largest
        // top value 6: 20 sqrt(6 / 2 pi) = 19.5 -> 20 (its middle value 1 would give 10).
        EXPECT_EQ(2, root.cageCount);
        EXPECT_EQ(1, root.bottomBars);
        EXPECT_FLOAT_EQ(25.0f, root.bottomDiameter);
        EXPECT_EQ(1, FieldValue(root.topBars));
        EXPECT_FLOAT_EQ(20.0f, root.topDiameter);
    }
    // The two beams are mirror images: their spans come out the same.
    ASSERT_EQ(2u, results.size());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const BEAMSPAN& a = results[0].spans[i];
        const BEAMSPAN& b = results[1].spans[1 - i];
        EXPECT_FLOAT_EQ(a.clearSpan, b.clearSpan);
        EXPECT_EQ(a.bottomBars, b.bottomBars);
        EXPECT_FLOAT_EQ(a.bottomDiameter, b.bottomDiameter);
        EXPECT_FLOAT_EQ(a.stirrupDiameter, b.stirrupDiameter);
        EXPECT_EQ(a.endStirrups, b.endStirrups);
        EXPECT_FLOAT_EQ(a.cageLength, b.cageLength);
    }
}

// A cross of two beams 500 x 300 through the column under test at node 2 (6, 6): beam 1 along X
// from node 1 (0, 6) to node 3 (12, 6), beam 2 along Y from node 4 (6, 0) to node 5 (6, 12),
// 400 x 400 columns at the four ends, the same steel in every span.
Floor CrossThroughColumn(float hx, float hy) {
    Floor f;
    f.Node(1, 0.0f, 6.0f, 1, 1);
    f.Node(2, 6.0f, 6.0f, 1, 4);
    f.Node(3, 12.0f, 6.0f, 1, 1);
    f.Node(4, 6.0f, 0.0f, 1, 1);
    f.Node(5, 6.0f, 12.0f, 1, 1);
    for (int16_t node : {1, 3, 4, 5}) f.Column(node, node, 400.0f, 400.0f);
    f.Column(2, 2, hx, hy);
    f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
    f.Beam(1, 2, 3, 500.0f, 300.0f, 0);
    f.Beam(2, 4, 2, 500.0f, 300.0f, 1);
    f.Beam(2, 2, 5, 500.0f, 300.0f, 1);
    return f;
}

// One beam of the cross: beam 1 along X or beam 2 along Y, designed into the run's lists.
Designed DesignCrossBeam(Floor& f, bool alongY) {
    f.arm.beamNumber = alongY ? 2 : 1;
    f.Lists(alongY ? std::vector<uint16_t>{4, 2, 5} : std::vector<uint16_t>{1, 2, 3});
    f.Span(0, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    f.Span(1, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
    return Design(f);
}

// A column is as wide across a beam as its section along the beam: Hx for a beam along X, Hy for
// one along Y, and a round column (no Hy) its diameter both ways. Through a square or a round
// column the two beams of the cross get the same clear spans, faces and cages, down to the same
// cage marks.
TEST(BeamEngine, ColumnSizeAcrossBeamsAlongXAndAlongY) {
    const struct {
        const char* column;
        float hx, hy;
        float faceAlongX, faceAlongY;
    } cases[] = {
        {"square 400 x 400", 400.0f, 400.0f, 200.0f, 200.0f},
        {"round of 400", 400.0f, 0.0f, 200.0f, 200.0f},
        {"rectangular 300 x 500", 300.0f, 500.0f, 150.0f, 250.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        StartRun();
        Floor f = CrossThroughColumn(c.hx, c.hy);
        const Designed x = DesignCrossBeam(f, false);
        const Designed y = DesignCrossBeam(f, true);
        ASSERT_FALSE(x.error || y.error);
        for (const Designed* r : {&x, &y}) {
            const float face = r == &x ? c.faceAlongX : c.faceAlongY;
            const BEAMSUPPORT& inner = r->supports[1];
            EXPECT_EQ(3, inner.kind);
            EXPECT_FLOAT_EQ(2.0f * face, inner.columnSize);
            EXPECT_FLOAT_EQ(face, inner.faceBefore);
            EXPECT_FLOAT_EQ(face, inner.faceAfter);
            // 6000 between the nodes less half an end column and the face at node 2.
            EXPECT_FLOAT_EQ(6000.0f - 200.0f - face, r->spans[0].clearSpan);
            EXPECT_FLOAT_EQ(6000.0f - 200.0f - face, r->spans[1].clearSpan);
        }
        if (c.faceAlongX != c.faceAlongY) continue;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(x.spans[i].cageKey, y.spans[i].cageKey) << "span " << i;
            EXPECT_FLOAT_EQ(x.spans[i].cageLength, y.spans[i].cageLength) << "span " << i;
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(x.supports[i].cageKey, y.supports[i].cageKey) << "support " << i;
            EXPECT_FLOAT_EQ(x.supports[i].cageLength, y.supports[i].cageLength) << "support " << i;
        }
    }
}

// A wall at a beam's support node carries the beam only when it runs across the beam. A wall in
// line with the beam (the beam goes on as the wall) is passed over: the support is what else
// stands there (a crossing wall, a crossing beam, a column), and with nothing else the beam ends
// free at the node.
TEST(BeamEngine, WallInLineWithTheBeamIsNoSupport) {
    // Beam 1 along X from node 1 (0, 0) to node 3 (12, 0) over node 2 (6, 0), a column at node 1;
    // at node 3 the masonry wall 380 runs on in line with the beam to node 6 (18, 0), laid first
    // in the wall list, and whatever the case puts there beside it.
    enum class AtNode3 { Nothing, CrossingWall, CrossingBeam, Column };
    const struct {
        const char* name;
        AtNode3 other;
        int16_t kind, variant;
        float faceBefore;
    } cases[] = {
        {"the in-line wall alone: a free end", AtNode3::Nothing, 4, 0, 0.0f},
        {"a concrete wall across", AtNode3::CrossingWall, 2, 1, 100.0f},
        {"a deeper beam across", AtNode3::CrossingBeam, 1, 1, 125.0f},
        {"a column", AtNode3::Column, 3, 0, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        Floor f;
        f.Node(1, 0.0f, 0.0f, 1, 1);
        f.Node(2, 6.0f, 0.0f, 0, 2);
        f.Node(3, 12.0f, 0.0f, 0, 1, 1);
        f.Node(6, 18.0f, 0.0f, 0, 0, 1);
        UZEL end = f.nodes[2];
        f.Column(1, 1, 400.0f, 400.0f);
        f.Beam(1, 1, 2, 500.0f, 300.0f, 0);
        f.Beam(1, 2, 3, 500.0f, 300.0f, 0).aEnd = 250.0f;
        f.Wall(3, 6, 380.0f, 1, 0);
        switch (c.other) {
            case AtNode3::Nothing:
                break;
            case AtNode3::CrossingWall:
                f.Node(7, 12.0f, 6.0f, 0, 0, 1);
                f.Wall(3, 7, 200.0f, 0);
                end.wallEnds = 2;
                break;
            case AtNode3::CrossingBeam:
                f.Node(7, 12.0f, 6.0f, 0, 1);
                f.Beam(2, 3, 7, 600.0f, 250.0f, 1);
                end.beamEnds = 2;
                break;
            case AtNode3::Column:
                f.Column(3, 3, 400.0f, 400.0f);
                end.columnCount = 1;
                break;
        }
        f.nodes[2] = end;
        f.Lists({1, 2, 3}, {1, 3});
        f.Span(0, {2, 8, 2}, {6, 1, 6}, {3, 1, 3});
        const Designed r = Design(f);
        ASSERT_FALSE(r.error) << (r.texts.empty() ? "" : Cp1251ToUtf8(r.texts[0]));
        const BEAMSUPPORT& last = r.supports[1];
        EXPECT_EQ(c.kind, last.kind);
        EXPECT_EQ(c.variant, last.variant);
        EXPECT_FLOAT_EQ(c.faceBefore, last.faceBefore);
        // Never the in-line wall's thickness or its bearing.
        EXPECT_NE(380.0f, last.crossWidth);
        EXPECT_FLOAT_EQ(12000.0f - 200.0f - c.faceBefore, r.spans[0].clearSpan);
        if (c.other == AtNode3::Nothing) {
            EXPECT_FLOAT_EQ(50.0f, last.cageLimitBefore);
            EXPECT_FLOAT_EQ(0.0f, last.cageLength);
            EXPECT_EQ(0, last.cageKey);
        } else {
            EXPECT_GT(last.cageLength, 0.0f);
        }
    }
}

TEST(BeamEngine, ListSpanNodes) {
    Floor f = TwoSpanFloor();
    f.Publish();
    std::vector<SpanNode> items;
    EXPECT_EQ(3, ListBalkaSpanNodes(1, 3, f.arm, items, f.nodes.data(), 3, 0));
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(2, items[1].node);
    EXPECT_FLOAT_EQ(6.0f, items[1].coordinate);
    EXPECT_EQ(2, ListBalkaSpanNodes(2, 3, f.arm, items, f.nodes.data(), 3, 0));
    EXPECT_EQ(0, ListBalkaSpanNodes(3, 1, f.arm, items, f.nodes.data(), 3, 0));  // end before start
    EXPECT_EQ(0, ListBalkaSpanNodes(9, 3, f.arm, items, f.nodes.data(), 3, 0));
    EXPECT_TRUE(items.empty());
}

TEST(BeamEngine, SupportListWithoutItsNodeIsAMessage) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.supportList = {1, 7, 3};  // node 7 is not on the beam
    const Designed r = Design(f);
    EXPECT_TRUE(r.error);
    EXPECT_TRUE(r.Has(10014));
}

TEST(BeamEngine, NumberingReusesEqualKeys) {
    Floor f = TwoSpanFloor();
    f.Publish();
    std::vector<BEAMSPAN> spans(2);
    std::vector<BEAMSUPPORT> sups(3);
    spans[0].cageKey = 7;
    spans[0].cageKey2 = 9;
    spans[1].cageKey = 7;
    spans[0].linkKey = spans[1].linkKey = 4;
    spans[1].tieKey = 3;
    sups[0].cageKey = sups[2].cageKey = 11;
    sups[1].cageKey = 12;
    sups[1].cageKey2 = 13;
    sups[0].joinKey = 2;
    sups[1].joinKey = 5;
    NumberBalkaMarks(f.arm, spans.data(), sups.data());
    EXPECT_EQ(1, spans[0].cagePos2);
    EXPECT_EQ(2, spans[0].cagePos);
    EXPECT_EQ(2, FieldValue(spans[1].cagePos));
    EXPECT_EQ(0, FieldValue(spans[1].cagePos2));
    EXPECT_EQ(3, sups[0].cagePos);
    EXPECT_EQ(4, sups[1].cagePos);
    EXPECT_EQ(5, sups[1].cagePos2);
    EXPECT_EQ(3, sups[2].cagePos);
    EXPECT_EQ(6, sups[0].joinPos);
    EXPECT_EQ(7, sups[1].joinPos);
    EXPECT_EQ(0, sups[2].joinPos);
    EXPECT_EQ(8, spans[0].linkPos);
    EXPECT_EQ(8, FieldValue(spans[1].linkPos));
    EXPECT_EQ(9, spans[1].tiePos);
}

// One floor of 500 beams between 501 columns: every beam is searched for in the full working
// arrays and registered into the shared lists.
TEST(BeamEngine, FiveHundredBeamsDesignQuickly) {
    StartRun();
    Floor f;
    for (int16_t n = 1; n <= 501; ++n) {
        f.Node(n, 6.0f * (n - 1), 0.0f, 1, n == 1 || n == 501 ? 1 : 2);
        f.Column(n, n, 400.0f, 400.0f);
    }
    for (int16_t n = 1; n <= 500; ++n) f.Beam(n, n, n + 1, 500.0f, 300.0f, 0);
    BeamAll totals{};
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= 500; ++n) {
        f.arm.beamNumber = static_cast<uint16_t>(n);
        f.Lists({static_cast<uint16_t>(n), static_cast<uint16_t>(n + 1)});
        f.Span(0, {2, 6.0f + (n % 7), 2}, {6, 1, 6}, {3, 1, 3});
        const Designed r = Design(f, &totals);
        ASSERT_FALSE(r.error) << n;
        ASSERT_EQ(1, r.spans[0].designed);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(500, gMarkCounter);
    EXPECT_LT(gKar.Count(), 30);  // equal cages of the 500 beams share their records
    EXPECT_NEAR(500 * 5.6f * 0.5f * 0.3f, totals.concreteVolume, 0.05);
}

// A count that would not fit its 16-bit field is an error, never a wrapped number.
TEST(BeamEngine, StirrupCountBeyondItsFieldIsAnError) {
    StartRun();
    Floor f = TwoSpanFloor();
    f.nodes[1].x = 5000.0f;  // a span of 5 km: 33331 transverse bars at 150
    f.nodes[2].x = 5006.0f;
    f.Span(0, {1, 1, 1}, {6, 2, 6}, {3, 1, 3});  // top bars govern: one pitch throughout
    const Designed r = Design(f);
    EXPECT_TRUE(r.error);
    EXPECT_EQ("ОШИБКА. В балке Бм1 (узел 1) число стержней 33331 больше допустимого (32767).",
              r.Text(10160));
    EXPECT_EQ(0, r.spans[0].endStirrups);
    EXPECT_EQ(0, r.spans[0].designed);
}

}  // namespace
