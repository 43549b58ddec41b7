// A whole small floor designed by the design run with the slab engines: beams, a concrete wall,
// two slabs and a hole; the results file is read back and checked against the hand-worked design.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/messages.h"
#include "design/des_input_build.h"
#include "design/design_run.h"
#include "design/detailing.h"
#include "design/products.h"
#include "design/slab_holes.h"
#include "floor_fixture.h"
#include "platform/cp1251.h"
#include "records/beam_records.h"
#include "records/project.h"
#include "records/results_file.h"
#include "records/slab_records.h"
#include "run_test_ui.h"
#include "tests/support/packed_value.h"

namespace {

namespace fs = std::filesystem;

// Nodes 1 (0, 0), 2 (6, 0), 3 (12, 0), 4 (0, 4.8), 5 (6, 4.8), 6 (12, 4.8); beams of 300 mm:
// 1 from node 1 to 3 and 2 from 4 to 6 (three supports each), 3 from 1 to 4, 4 from 2 to 5; a
// concrete wall 200 mm thick from 3 to 6; slab 1 on nodes 4, 5, 2, 1 and slab 2 on 5, 6, 3, 2,
// 160 mm thick, 2.5 cm2/m of top steel at every edge, 3.0 and 2.0 in the field; a hole 600 x 300
// in slab 2 centred 3 m right of and 2.4 m above its corner D. Steel A-III with A-I second class,
// concrete class 5 (Rb 117, Rs 3750).
class SlabFloorTest : public FloorFixture {
protected:
    void SetUp() override {
        StartFloor("slab_floor");
        SetTwoBays();
        Store();
        std::memcpy(&gInput, input.get(), sizeof gInput);

        // The program's slab engines; the beams are designed by a stand-in that registers nothing.
        DesignEngines e = RunEngines();
        e.balka = [](const BALKAARM& arm, BeamAll&, BEAMSPAN* spans, BEAMSUPPORT* supports,
                     const int16_t*, uint16_t*, int32_t) {
            gMsgCount = 0;
            gMsgError = 0;
            for (int l = 0; l + 1 < arm.supportCount; ++l) {
                spans[l].designed = 1;
                spans[l].beamNumber = static_cast<int16_t>(arm.beamNumber);
            }
            for (int s = 0; s < arm.supportCount; ++s) supports[s].node = arm.supportList[s];
            return 0;
        };
        RunEngines() = e;
    }

    void TearDown() override {
        EndFloor();
        gIndP = nullptr;
        gIndPCount = 0;
    }

    std::string MessagesText() const { return Text(MessagesPath()); }

    std::vector<uint8_t> Results() const { return ReadAll(ResultsPath()); }
};

TEST_F(SlabFloorTest, WholeFloorDesignedAndReadBack) {
    lists.reserve(16);
    StartDesign(ui);
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0];
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The slab engines raise nothing for this floor (the input check may warn about beams).
    const std::string messages = MessagesText();
    for (const char* id :
         {"DES10021", "DES10074", "DES10075", "DES10076", "DES10077", "DES10090", "DES10091"})
        EXPECT_EQ(messages.find(id), std::string::npos) << id;
    const std::vector<uint8_t> f = Results();
    ASSERT_GT(f.size(), sizeof(RESHEAD));
    const RESHEAD head = At<RESHEAD>(f, 0);
    const RESGROUP group = At<RESGROUP>(f, sizeof(RESHEAD));
    ASSERT_EQ(group.nP, 2);

    // Both slabs are stored and read back through their index entries.
    std::vector<IndP> indP(2);
    std::memcpy(indP.data(), f.data() + head.offIndP, 2 * sizeof(IndP));
    EXPECT_EQ(indP[0].status, 1);
    EXPECT_EQ(indP[1].status, 1);
    ASSERT_TRUE(OpenResultsForReading((dir / "floor.F95").string()));
    gIndP = indP.data();
    gIndPCount = 2;
    PLATERES p1;
    PLATERES p2;
    ASSERT_EQ(ReadPlitaResult(0, &p1), 0);
    ASSERT_EQ(ReadPlitaResult(1, &p2), 0);

    // Slab 1: edges 15 mm inside the beam faces, 5670 x 4470 mm; working bars 8/150 along X,
    // cross bars 6/125; two meshes 5735 x 2360 lapped 250 mm across Y.
    EXPECT_EQ(p1.number, 1);
    EXPECT_EQ(p1.nodeA, 4);
    EXPECT_EQ(p1.nodeD, 1);
    EXPECT_NEAR(p1.xA, 0.165f, 1e-5);
    EXPECT_NEAR(p1.yA, 0.165f, 1e-5);
    EXPECT_NEAR(p1.xC, 5.835f, 1e-5);
    EXPECT_NEAR(p1.yC, 4.635f, 1e-5);
    EXPECT_FLOAT_EQ(p1.d1, 8.0f);
    EXPECT_FLOAT_EQ(p1.s1, 150.0f);
    EXPECT_FLOAT_EQ(p1.d2, 6.0f);
    EXPECT_FLOAT_EQ(p1.s2, 125.0f);
    EXPECT_EQ(p1.meshes, 2);
    EXPECT_FLOAT_EQ(p1.len1, 5735.0f);
    EXPECT_FLOAT_EQ(p1.len2, 2360.0f);
    EXPECT_EQ(p1.spacesA, 45);
    EXPECT_EQ(p1.spacesB, 15);
    EXPECT_FLOAT_EQ(p1.lap, 250.0f);
    EXPECT_STREQ(p1.classMain, "A-III");
    EXPECT_EQ(p1.countLeft, 0);
    // Slab 2 ends 15 mm before the concrete wall; its mesh is the same product.
    EXPECT_NEAR(p2.xA, 6.165f, 1e-5);
    EXPECT_NEAR(p2.xC, 11.885f, 1e-4);
    EXPECT_FLOAT_EQ(p2.len1, 5735.0f);
    EXPECT_EQ(p2.mark1, p1.mark1);
    // The hole: two bars on each side, anchored 270 mm beyond it.
    EXPECT_EQ(p2.countLeft, 2);
    EXPECT_EQ(p2.countRight, 2);
    EXPECT_EQ(p2.countTop, 2);
    EXPECT_EQ(p2.countBottom, 2);
    EXPECT_FLOAT_EQ(p2.anchorLeft, 270.0f);
    EXPECT_FLOAT_EQ(p2.anchorBottom, 270.0f);
    EXPECT_FLOAT_EQ(p2.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(p2.sizeY, 300.0f);

    // The slab header.
    const PlateM pm = At<PlateM>(f, head.offPlateM);
    EXPECT_EQ(pm.bottomDone, 1);
    EXPECT_EQ(pm.topDone, 1);
    EXPECT_EQ(pm.meshCount, 2);
    EXPECT_EQ(pm.runCount, 5);
    EXPECT_EQ(pm.topMeshCount, 4);
    EXPECT_FLOAT_EQ(pm.holeBarDiameter, 8.0f);
    EXPECT_NEAR(pm.concreteVolume, (25.65f + 25.875f) * 0.16f, 1e-3);

    // Support runs: the two continuous beams merged over their three supports, the end beam,
    // the inner beam with both slabs and the wall with slab 2 on its left.
    ASSERT_EQ(group.nV, 4 + 2 + 2 * 1 + 1);  // working beams after splitting, walls, one more
    std::vector<PltV> runs(pm.runCount);
    std::memcpy(runs.data(), f.data() + head.offPltV, pm.runCount * sizeof(PltV));
    int merged = 0;
    for (const PltV& r : runs) {
        EXPECT_FLOAT_EQ(r.d1, 8.0f);
        EXPECT_FLOAT_EQ(r.s1, 200.0f);
        EXPECT_FLOAT_EQ(r.d2, 6.0f);
        EXPECT_FLOAT_EQ(r.s2, 350.0f);
        EXPECT_EQ(r.secondClass, 1);
        EXPECT_NE(r.mark1, 0);
        if (r.vertical == 0) {
            EXPECT_NEAR(r.lengthMm, 12135.0f, 0.05f);
            EXPECT_EQ(r.meshes, 3);
            ++merged;
        } else {
            // The inner beam's mesh (slabs on both sides) is wider than 3 m: two along it.
            EXPECT_NEAR(r.lengthMm, 4935.0f, 0.05f);
            EXPECT_EQ(r.meshes, r.slab1 != 0 && r.slab2 != 0 ? 2 : 1);
        }
    }
    EXPECT_EQ(merged, 2);

    // Products: one bottom mesh for both slabs, four support meshes, the two hole-bar positions.
    const IndKrNtDt lists = At<IndKrNtDt>(f, head.offIndKrNtDt);
    ASSERT_EQ(lists.nNet, 5);
    ASSERT_EQ(lists.nDet, 2);
    std::vector<Net> nets(lists.nNet);
    std::memcpy(nets.data(), f.data() + lists.offNet, lists.nNet * sizeof(Net));
    std::vector<Det> dets(lists.nDet);
    std::memcpy(dets.data(), f.data() + lists.offDet, lists.nDet * sizeof(Det));
    EXPECT_EQ(nets[0].kind, 1);
    EXPECT_EQ(nets[0].mark, p1.mark1);
    EXPECT_EQ(nets[0].count, 4);
    EXPECT_EQ(nets[0].elements[0], 1);
    EXPECT_EQ(nets[0].elements[1], 2);
    EXPECT_EQ(nets[0].elements[2], 0);
    EXPECT_EQ(Cp1251ToUtf8(nets[0].standard1), "ГОСТ 5781-82*");
    int supportPieces = 0;
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(nets[i].kind, 2);
        supportPieces += nets[i].count;
        EXPECT_STREQ(nets[i].class2, "A-I");
    }
    EXPECT_EQ(supportPieces, 3 + 3 + 1 + 2 + 1);
    EXPECT_EQ(dets[0].position, p2.holeMarkX);
    EXPECT_EQ(dets[0].type, 2);
    EXPECT_FLOAT_EQ(dets[0].length, 1140.0f);
    EXPECT_EQ(dets[0].count, 4);
    EXPECT_EQ(FieldValue(dets[1].position), FieldValue(p2.holeMarkY));
    EXPECT_FLOAT_EQ(dets[1].length, 840.0f);
    EXPECT_EQ(FieldValue(dets[1].count), 4);
    EXPECT_FLOAT_EQ(dets[1].diameter, 8.0f);

    // Steel totals: every product's bars, per diameter, are the floor's slab steel. Bottom meshes
    // and hole bars by hand: 8 mm 16 x 5735 x 4 + 4 x 1140 + 4 x 840; 6 mm 46 x 2360 x 4.
    const float m = kSteelMassFactorValue;
    float support8 = 0.0f;
    float support6 = 0.0f;
    for (int i = 1; i < 5; ++i) {
        support8 += (nets[i].spacesA + 1) * nets[i].length1 * nets[i].count;
        support6 += (nets[i].spacesB + 1) * nets[i].length2 * nets[i].count;
    }
    EXPECT_NEAR(pm.massMain[1], 16 * m * (16 * 5735.0f * 4 + 4 * 1140.0f + 4 * 840.0f + support8),
                0.01f);
    EXPECT_NEAR(pm.massMain[0], 9 * m * 46 * 2360.0f * 4, 0.01f);
    EXPECT_NEAR(pm.massSecond[0], 9 * m * support6, 0.01f);
}

TEST_F(SlabFloorTest, SeparateBarsFloorRegistersEveryBarAsADetail) {
    lists.reserve(16);
    input->head.slabArmKind = 1;
    DesignChangedInput();
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0];
    const std::vector<uint8_t> f = Results();
    const RESHEAD head = At<RESHEAD>(f, 0);
    const PlateM pm = At<PlateM>(f, head.offPlateM);
    EXPECT_EQ(pm.bottomDone, 1);
    EXPECT_EQ(pm.meshCount, 0);
    EXPECT_EQ(pm.runCount, 5);
    const IndKrNtDt lists = At<IndKrNtDt>(f, head.offIndKrNtDt);
    EXPECT_EQ(lists.nNet, 0);
    std::vector<Det> dets(lists.nDet);
    std::memcpy(dets.data(), f.data() + lists.offDet, lists.nDet * sizeof(Det));
    // Every detail is a slab bar; the bent ones are the support bars bent down at both ends.
    int bent = 0;
    float working[25] = {};
    float second[25] = {};
    for (const Det& d : dets) {
        EXPECT_EQ(FieldValue(d.type), 2);
        bent += d.bent;
        const float length = d.bent ? d.length + 2.0f * d.dim2 : d.length + d.dim2;
        const bool main = std::strcmp(d.steelClass, gMaterials.rebarMain) == 0;
        const int16_t* list = main ? gMaterials.diaMain : gMaterials.diaTrans;
        const int count = main ? gMaterials.countMain : gMaterials.countTrans;
        for (int i = 0; i < count; ++i)
            if (list[i] == static_cast<int16_t>(d.diameter))
                (main ? working : second)[i] += length * d.count;
    }
    EXPECT_GE(bent, 1);
    const BeamAll all = At<BeamAll>(f, head.offBeamAll);
    EXPECT_EQ(all.docReg.detRows, bent);
    // The slab steel of the floor, per class and diameter, is the steel of its details.
    const float m = kSteelMassFactorValue;
    for (int i = 0; i < 25; ++i) {
        const float d = gMaterials.diaMain[i];
        EXPECT_NEAR(pm.massMain[i], d * d / 4 * m * working[i], 0.02f) << d;
        const float d2 = gMaterials.diaTrans[i];
        EXPECT_NEAR(pm.massSecond[i], d2 * d2 / 4 * m * second[i], 0.02f) << d2;
    }
}

TEST_F(SlabFloorTest, EveryHoleOfASlabIsStoredWithItsOwnBars) {
    // A second hole in slab 2: a circle of 600 mm centred 1.2 m right of and above corner D.
    lists.reserve(16);
    DIRA& circle = input->dira[1];
    circle.slab = 2;
    circle.cx = 1200;
    circle.cy = 1200;
    circle.d = 600;
    input->head.holeRows = input->head.holeCount = 2;
    DesignChangedInput();
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes[0];
    const std::vector<uint8_t> f = Results();
    const RESHEAD head = At<RESHEAD>(f, 0);
    const IndKrNtDt products = At<IndKrNtDt>(f, head.offIndKrNtDt);

    // The blocks keep their places: RESEND right after the details, the hole bars after it.
    const size_t end = products.offDet + products.lenDet;
    ASSERT_EQ(f.size(), end + kResEndSize + 2 * kHoleBarsSize + kHoleBarsTailSize);
    EXPECT_EQ(At<int16_t>(f, end), -1);
    EXPECT_EQ(At<int16_t>(f, end + 2), -1);
    EXPECT_EQ(std::memcmp(f.data() + f.size() - kHoleBarsTailSize, "HBAR", 4), 0);

    std::vector<IndP> indP(2);
    std::memcpy(indP.data(), f.data() + head.offIndP, 2 * sizeof(IndP));
    ASSERT_TRUE(OpenResultsForReading((dir / "floor.F95").string()));
    gIndP = indP.data();
    gIndPCount = 2;
    PLATERES p2;
    ASSERT_EQ(ReadPlitaResult(1, &p2), 0);
    std::vector<SlabHoleBars> holes;
    ASSERT_EQ(ReadPlitaHoleBars(0, holes), 0);
    EXPECT_TRUE(holes.empty());
    ASSERT_EQ(ReadPlitaHoleBars(1, holes), 0);
    ASSERT_EQ(holes.size(), 2u);

    // The rectangle keeps its own bars; the panel record shows the circle, laid last.
    const SlabHoleBars& rect = holes[0];
    const SlabHoleBars& round = holes[1];
    EXPECT_EQ(rect.hole, 0);
    EXPECT_EQ(rect.panel, 1);
    EXPECT_FLOAT_EQ(rect.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(rect.sizeY, 300.0f);
    EXPECT_EQ(rect.countLeft + rect.countRight, 4);
    EXPECT_EQ(rect.countTop + rect.countBottom, 4);
    EXPECT_EQ(round.hole, 1);
    EXPECT_FLOAT_EQ(round.sizeX, 600.0f);
    EXPECT_FLOAT_EQ(round.sizeY, 600.0f);
    EXPECT_FLOAT_EQ(p2.sizeY, 600.0f);
    EXPECT_EQ(p2.holeMarkX, round.markX);
    EXPECT_EQ(p2.holeMarkY, round.markY);

    // Both holes' bars are registered: 1140 mm bars along X of both holes and along Y of the
    // circle share one position, the rectangle's 840 mm bars along Y have their own.
    std::vector<Det> dets(products.nDet);
    std::memcpy(dets.data(), f.data() + products.offDet, products.nDet * sizeof(Det));
    ASSERT_EQ(dets.size(), 2u);
    EXPECT_EQ(rect.markX, dets[0].position);
    EXPECT_EQ(round.markX, dets[0].position);
    EXPECT_EQ(round.markY, dets[0].position);
    EXPECT_EQ(FieldValue(rect.markY), FieldValue(dets[1].position));
    EXPECT_FLOAT_EQ(dets[0].length, 1140.0f);
    EXPECT_EQ(dets[0].count, 12);
    EXPECT_FLOAT_EQ(dets[1].length, 840.0f);
    EXPECT_EQ(FieldValue(dets[1].count), 4);
}

}  // namespace
