// Small floors for the slab engine tests: nodes, members, slabs and the materials of the floor.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "design/des_input_build.h"
#include "design/detailing.h"
#include "design/products.h"
#include "design/slab_engine.h"
#include "design/slab_holes.h"
#include "records/input_records.h"
#include "records/slab_records.h"
#include "tests/support/floor_builder.h"

namespace slabtest {

// Working steel A-III 6..16 mm, second class Bp-I 3..5 mm and A-I 6, 8; concrete B25.
inline void SetMaterials(const char* mainClass = "A-III") {
    MATERIALS& m = gMaterials;
    std::memset(&m, 0, sizeof m);
    std::strcpy(m.concrete, "B25");
    std::strcpy(m.rebarMain, mainClass);
    std::strcpy(m.rebarTrans, "Bp-I");
    const std::int16_t dia[6] = {6, 8, 10, 12, 14, 16};
    const float area[6] = {0.283f, 0.503f, 0.785f, 1.131f, 1.539f, 2.011f};
    m.countMain = 6;
    for (int i = 0; i < 6; ++i) {
        m.diaMain[i] = dia[i];
        m.areaMain[i] = area[i];
    }
    const std::int16_t trans[5] = {3, 4, 5, 6, 8};
    m.countTrans = 5;
    for (int i = 0; i < 5; ++i) m.diaTrans[i] = trans[i];
    m.Rs = 355.0f;
    m.Rsw = 360.0f;
    m.Rb = 14.5f;
    std::strcpy(m.stdMain, "GOST 5781-82");
    std::strcpy(m.stdTrans, "GOST 6727-80");
    gSteelMassFactor = kSteelMassFactorValue;
}

// A floor under construction; Design() hands it to the engines with room for every record.
struct Floor {
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<STENA> walls;
    std::vector<PLITA> slabs;
    std::vector<DIRA> holes;
    std::vector<BALKAARM> arms;
    std::deque<std::vector<std::uint16_t>> lists;
    std::vector<STENALINE> lines;
    std::vector<PLATERES> results;
    std::vector<PltV> runs;
    std::vector<std::int16_t> numbers;
    PlateM plateM{};
    std::int32_t bent = 0;

    void Node(int number, float x, float y) { nodes.push_back(NodeRecord(number, x, y)); }
    const UZEL* FindNode(int number) const {
        for (const UZEL& n : nodes)
            if (n.number == number) return &n;
        return nullptr;
    }
    void Column(int number, int node, float hx, float hy) {
        columns.push_back(ColumnRecord(number, node, hx, hy));
    }
    // A beam element from `start` to `end` (in increasing X or Y).
    void Beam(int number, int start, int end, float b, float e = 0.0f, float h = 500.0f) {
        BALKA m = BeamRecord(number, start, end, h, b, e);
        const UZEL* a = FindNode(start);
        const UZEL* z = FindNode(end);
        m.vertical = (a && z && a->x - z->x < 0.0001f && z->x - a->x < 0.0001f) ? 1 : 0;
        beams.push_back(m);
    }
    // A beam reinforcement record over its support nodes.
    void BeamLine(int number, std::vector<std::uint16_t> supports, float cover1 = 20.0f) {
        lists.push_back(std::move(supports));
        BALKAARM a{};
        a.beamNumber = static_cast<std::uint16_t>(number);
        a.nodeCount = static_cast<std::uint16_t>(lists.back().size());
        a.supportCount = a.nodeCount;
        a.cover1 = cover1;
        a.nodeList = lists.back().data();
        a.supportList = lists.back().data();
        arms.push_back(a);
    }
    // A wall: its elements between consecutive nodes and its wall line.
    void Wall(int number, std::vector<std::uint16_t> nodesOnWall, float t, float e, int kind) {
        for (size_t i = 0; i + 1 < nodesOnWall.size(); ++i) {
            STENA w{};
            w.number = static_cast<std::int16_t>(number);
            w.startNode = static_cast<std::int16_t>(nodesOnWall[i]);
            w.endNode = static_cast<std::int16_t>(nodesOnWall[i + 1]);
            w.h = t;
            w.e = e;
            w.material = static_cast<std::int16_t>(kind);
            const UZEL* a = FindNode(w.startNode);
            const UZEL* z = FindNode(w.endNode);
            w.vertical = (a && z && a->x - z->x < 0.0001f && z->x - a->x < 0.0001f) ? 1 : 0;
            walls.push_back(w);
        }
        lists.push_back(std::move(nodesOnWall));
        STENALINE l{};
        l.number = static_cast<std::uint16_t>(number);
        l.thickness = t;
        l.offset = e;
        l.kind = static_cast<std::int16_t>(kind);
        l.vertical = walls.back().vertical;
        l.nodeCount = static_cast<std::uint16_t>(lists.back().size());
        l.nodes = lists.back().data();
        l.nodeStart = l.nodes[0];
        l.nodeEnd = l.nodes[l.nodeCount - 1];
        lines.push_back(l);
    }
    // A slab with the same top requirement at every edge and the given field bottom areas.
    PLITA& Slab(int number, int a, int b, int c, int d, float h, float top, float bottomX,
                float bottomY) {
        PLITA s{};
        s.number = static_cast<std::int16_t>(number);
        s.A = static_cast<std::uint16_t>(a);
        s.B = static_cast<std::uint16_t>(b);
        s.C = static_cast<std::uint16_t>(c);
        s.D = static_cast<std::uint16_t>(d);
        s.h = h;
        for (int e = 0; e < 4; ++e) {
            s.areas.asxTop[e] = top;
            s.areas.asyTop[e] = top;
        }
        s.areas.asxBottomField = bottomX;
        s.areas.asyBottomField = bottomY;
        slabs.push_back(s);
        return slabs.back();
    }
    void Hole(int slab, float cx, float cy, float d, float dx, float dy) {
        DIRA h{};
        h.slab = static_cast<std::int16_t>(slab);
        h.cx = cx;
        h.cy = cy;
        h.d = d;
        h.dx = dx;
        h.dy = dy;
        holes.push_back(h);
    }

    SlabDesign Design(bool bars, float meshWidth = 3.0f) {
        results.assign(slabs.size(), PLATERES{});
        runs.assign(beams.size() + 2 * walls.size() + 1, PltV{});
        numbers.clear();
        for (const PLITA& s : slabs) {
            bool seen = false;
            for (std::int16_t n : numbers) seen = seen || n == s.number;
            if (!seen) numbers.push_back(s.number);
        }
        plateM = PlateM{};
        bent = 0;
        SlabDesign dz;
        dz.results = results.data();
        dz.resultCount = static_cast<int>(results.size());
        dz.runs = runs.data();
        dz.runCapacity = static_cast<int>(runs.size());
        SlabFloor& f = dz.floor;
        f.nodes = nodes.data();
        f.nodeCount = static_cast<int>(nodes.size());
        f.columns = columns.data();
        f.columnCount = static_cast<int>(columns.size());
        f.beams = beams.data();
        f.beamCount = static_cast<int>(beams.size());
        f.walls = walls.data();
        f.wallCount = static_cast<int>(walls.size());
        f.slabs = slabs.data();
        f.slabCount = static_cast<int>(slabs.size());
        f.holes = holes.data();
        f.holeCount = static_cast<int>(holes.size());
        f.arms = arms.data();
        f.armCount = static_cast<int>(arms.size());
        f.lines = lines.data();
        f.lineCount = static_cast<int>(lines.size());
        dz.slabNumbers = numbers.data();
        dz.numberCount = static_cast<int>(numbers.size());
        dz.plateM = &plateM;
        dz.bars = bars;
        dz.bentCounter = bars ? &bent : nullptr;
        dz.meshWidth = meshWidth;
        dz.topCover = 15.0f;
        dz.unifPer = 1;
        return dz;
    }
};

// Node 1 (0, 0), 2 (6, 0), 3 (6, 4.8), 4 (0, 4.8): one slab framed by four beams of width b.
inline void FramedSlab(Floor& f, float top = 2.5f, float bottomX = 3.0f, float bottomY = 2.0f,
                       float b = 300.0f);

// Four beams of width b framing the rectangle (x0, y0) .. (x0 + w, y0 + h): nodes 1 lower left,
// 2 lower right, 3 upper right, 4 upper left; no beam records.
inline void Frame(Floor& f, float x0, float y0, float w, float h, float b = 300.0f) {
    f.Node(1, x0, y0);
    f.Node(2, x0 + w, y0);
    f.Node(3, x0 + w, y0 + h);
    f.Node(4, x0, y0 + h);
    f.Beam(1, 1, 2, b);
    f.Beam(2, 4, 3, b);
    f.Beam(3, 1, 4, b);
    f.Beam(4, 2, 3, b);
}

// Three panels in a row on a frame of 300 mm beams (nodes 1-4 at Y 0, 5-8 at Y 4.8), with the
// field bottom X requirements k1, k2, k3.
inline void ThreePanels(Floor& f, float k1 = 3.0f, float k2 = 3.0f, float k3 = 3.0f) {
    for (int i = 0; i < 4; ++i) {
        f.Node(1 + i, 6.0f * i, 0.0f);
        f.Node(5 + i, 6.0f * i, 4.8f);
    }
    for (int i = 0; i < 3; ++i) {
        f.Beam(1, 1 + i, 2 + i, 300.0f);
        f.Beam(2, 5 + i, 6 + i, 300.0f);
    }
    for (int i = 0; i < 4; ++i) f.Beam(3 + i, 1 + i, 5 + i, 300.0f);
    f.BeamLine(1, {1, 2, 3, 4});
    f.BeamLine(2, {5, 6, 7, 8});
    for (int i = 0; i < 4; ++i)
        f.BeamLine(3 + i, {static_cast<std::uint16_t>(1 + i), static_cast<std::uint16_t>(5 + i)});
    const float keys[3] = {k1, k2, k3};
    for (int i = 0; i < 3; ++i)
        f.Slab(1 + i, 5 + i, 6 + i, 2 + i, 1 + i, 160.0f, 2.5f, keys[i], 2.0f);
}

inline void FramedSlab(Floor& f, float top, float bottomX, float bottomY, float b) {
    Frame(f, 0.0f, 0.0f, 6.0f, 4.8f, b);
    f.BeamLine(1, {1, 2});
    f.BeamLine(2, {4, 3});
    f.BeamLine(3, {1, 4});
    f.BeamLine(4, {2, 3});
    f.Slab(1, 4, 3, 2, 1, 160.0f, top, bottomX, bottomY);
}

// Beside the framed slab, a second panel of the same number 1: nodes 5 (12, 0) and 6 (12, 4.8),
// beams of 300 mm from 2 to 5, 3 to 6 and 5 to 6.
inline void SecondPanelOfNumberOne(Floor& f) {
    f.Node(5, 12.0f, 0.0f);
    f.Node(6, 12.0f, 4.8f);
    f.Beam(1, 2, 5, 300.0f);
    f.Beam(2, 3, 6, 300.0f);
    f.Beam(5, 5, 6, 300.0f);
    f.Slab(1, 3, 6, 5, 2, 160.0f, 2.5f, 3.0f, 2.0f);
}

inline void ResetMessages() {
    gMsgCount = 0;
    gMsgError = 0;
}

}  // namespace slabtest

namespace slabtest {

// Empties the product lists, numbering meshes and details from 1.
inline void ResetLists() { ResetProductLists(1, 1, 1, 1); }

// Leaves the engine messages, the product lists and the materials as a fresh run finds them.
inline void ClearShared() {
    ResetMessages();
    ResetLists();
    gSlabHoleBars.clear();
    std::memset(&gMaterials, 0, sizeof gMaterials);
}

// A slab engine test: it starts with the floor's materials, empty product lists and no
// messages, and leaves the shared state as a fresh run finds it.
class SlabTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMaterials();
        ResetLists();
        ResetMessages();
    }
    void TearDown() override { ClearShared(); }
};

}  // namespace slabtest
