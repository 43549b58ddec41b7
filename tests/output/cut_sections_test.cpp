// Cut sections: packing, the check of the entered lines, the crossings of a cut, and the section
// sheets in the register of the fixture floor after opening and after the dialog.
#include "output/cut_sections.h"

#include <cstring>
#include <string>
#include <vector>

#include "output/sheet_register.h"
#include "records/design_input.h"
#include "tests/output/drawings_fixture.h"
#include "tests/output/register_support.h"

namespace {

RAZREZ Cut(int number, float coord, float start = 0, float end = 0) {
    return RAZREZ{number, coord, start, end};
}

// Both lists in arrays of the test, given back at the end.
class RazrezListTest : public testing::Test {
protected:
    void SetUp() override {
        savedY_ = gRazrezAtY;
        savedX_ = gRazrezAtX;
        gRazrezAtY = atY;
        gRazrezAtX = atX;
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
    }
    void TearDown() override {
        gRazrezAtY = savedY_;
        gRazrezAtX = savedX_;
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
    }
    RAZREZ atY[kMaxRazrez] = {};
    RAZREZ atX[kMaxRazrez] = {};
    ScriptedUi ui_;

private:
    RAZREZ* savedY_ = nullptr;
    RAZREZ* savedX_ = nullptr;
};

bool Same(const RAZREZ& a, const RAZREZ& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(RazrezListTest, PackingKeepsTheUsedSlotsInOrder) {
    atY[1] = Cut(1, 2.0f);
    atY[3] = Cut(2, 5.0f, 1.0f, 4.0f);
    atY[4] = Cut(0, 0.0f, 3.0f, 8.0f);  // no number, no coordinate: dropped with its segment
    atY[6] = Cut(0, 7.5f);              // no number but a coordinate: kept
    atY[19] = Cut(-3, 4.0f);            // a negative number: kept like a positive one
    atX[0] = Cut(4, 1.0f);
    atX[2] = Cut(5, 3.0f);
    CompactRazrezLists();
    EXPECT_EQ(gRazrezAtYCount, 4);
    EXPECT_EQ(gRazrezAtXCount, 2);
    EXPECT_EQ(gRazrezTotal, 6);
    EXPECT_TRUE(Same(atY[0], Cut(1, 2.0f)));
    EXPECT_TRUE(Same(atY[1], Cut(2, 5.0f, 1.0f, 4.0f)));
    EXPECT_TRUE(Same(atY[2], Cut(0, 7.5f)));
    EXPECT_TRUE(Same(atY[3], Cut(-3, 4.0f)));
    for (int i = 4; i < kMaxRazrez; ++i) EXPECT_TRUE(Same(atY[i], RAZREZ{})) << i;
    EXPECT_TRUE(Same(atX[1], Cut(5, 3.0f)));
    EXPECT_TRUE(Same(atX[2], RAZREZ{}));
}

class RazrezCheckTest : public RazrezListTest {
protected:
    std::vector<std::string> Check() {
        DRAWPLAN plan;
        plan.minX = 0.0f;
        plan.maxX = 30.0f;
        plan.minY = -2.0f;
        plan.maxY = 12.0f;
        result = CheckRazrezCoords(owner, plan);
        std::vector<std::string> texts;
        for (const auto& b : ui_.boxes) {
            EXPECT_EQ(b.owner, owner);
            EXPECT_EQ(Cp1251ToUtf8(b.caption), "Ошибка");
            texts.push_back(Cp1251ToUtf8(b.text));
        }
        return texts;
    }
    WindowRef owner = reinterpret_cast<WindowRef>(0x300);
    int32_t result = -1;
};

TEST_F(RazrezCheckTest, LinesInsideThePlanPass) {
    atY[0] = Cut(1, -2.0f, 0.0f, 30.0f);  // on the bounds
    atY[1] = Cut(2, 12.0f, 5.0f, 5.0f);
    atY[2] = Cut(0, 99.0f, 50.0f, -9.0f);  // no number: not checked
    atX[0] = Cut(3, 30.0f, -2.0f, 12.0f);
    EXPECT_TRUE(Check().empty());
    EXPECT_EQ(result, 0);
}

TEST_F(RazrezCheckTest, EveryFaultHasItsBoxInOrder) {
    atY[0] = Cut(1, -3.0f);
    atY[2] = Cut(2, 13.0f, 31.0f, 20.0f);  // three faults of one line
    atY[3] = Cut(4, 5.0f, -5.0f, -1.0f);
    atX[0] = Cut(5, -1.0f, 3.0f, 2.0f);
    atX[1] = Cut(6, 31.0f, 13.0f, 14.0f);
    atX[2] = Cut(7, 1.0f, -4.0f, -3.0f);
    const std::vector<std::string> expected = {
        "ОШИБКА. Разрез 1-1. Заданная координата Y=-3 меньше\n минимальной координаты "
        "конструкции (-2).",
        "ОШИБКА. Разрез 2-2. Заданная координата Y=13 больше\n максимальной координаты "
        "конструкции (12).",
        "ОШИБКА. Разрез 2-2. Координата начала (Xn=31) больше\n координаты конца участка (Xk=20).",
        "ОШИБКА. Разрез 2-2. Координата начала (Xn=31) больше\n максимальной координаты "
        "конструкции (30).",
        "ОШИБКА. Разрез 4-4. Координата конца (Xk=-1) меньше\n минимальной координаты "
        "конструкции (0).",
        "ОШИБКА. Разрез 5-5. Заданная координата X=-1 меньше\n минимальной координаты "
        "конструкции (0).",
        "ОШИБКА. Разрез 5-5. Координата начала (Yn=3) больше\n координаты конца участка (Yk=2).",
        "ОШИБКА. Разрез 6-6. Заданная координата X=31 больше\n максимальной координаты "
        "конструкции (30).",
        "ОШИБКА. Разрез 6-6. Координата начала (Yn=13) больше\n максимальной координаты "
        "конструкции (12).",
        "ОШИБКА. Разрез 7-7. Координата конца (Yk=-3) меньше\n минимальной координаты "
        "конструкции (-2).",
    };
    EXPECT_EQ(Check(), expected);
    EXPECT_EQ(result, 1);
}

TEST_F(RazrezCheckTest, ANegativeNumberIsRefused) {
    atX[4] = Cut(-2, 5.0f);
    EXPECT_EQ(Check(), std::vector<std::string>{
                           "ОШИБКА. Разрез -2--2. Номер разреза должен быть больше нуля."});
    EXPECT_EQ(result, 1);
}

// Hand-made plan records: a bay of beams and walls and a slab with no member under its edges.
struct HandPlanRecords {
    std::vector<PLANUZEL> nodes;
    std::vector<PLANBALKA> beams;
    std::vector<PLANSTENA> walls;
    std::vector<PLANPLITA> slabs;
    DRAWPLAN plan;

    void Node(float x, float y) {
        PLANUZEL n{};
        n.number = static_cast<int16_t>(nodes.size() + 1);
        n.x = x;
        n.y = y;
        n.beamEnds = 1;
        nodes.push_back(n);
    }
    void Beam(float x1, float y1, float x2, float y2) {
        PLANBALKA b{};
        b.vertical = x1 == x2 ? 1 : 0;
        b.x1 = x1;
        b.y1 = y1;
        b.x2 = x2;
        b.y2 = y2;
        beams.push_back(b);
    }
    PlanRecords Records() {
        PlanRecords r;
        r.uzel = nodes.data();
        r.balka = beams.data();
        r.stena = walls.data();
        r.plita = slabs.data();
        r.uzelCount = static_cast<int>(nodes.size());
        r.balkaCount = static_cast<int>(beams.size());
        r.stenaCount = static_cast<int>(walls.size());
        r.plitaCount = static_cast<int>(slabs.size());
        return r;
    }
};

// Vertical beams at x = 0, 1, ..., n-1 from y 0 to y 4, and horizontal beams along y 0 and y 4.
HandPlanRecords Comb(int n) {
    HandPlanRecords h;
    for (int i = 0; i < n; ++i) {
        h.Node(static_cast<float>(i), 0.0f);
        h.Node(static_cast<float>(i), 4.0f);
        h.Beam(static_cast<float>(i), 0.0f, static_cast<float>(i), 4.0f);
    }
    h.plan.minX = 10.0f;  // the records are relative to the floor's corner at (10, 20)
    h.plan.minY = 20.0f;
    return h;
}

TEST(RazrezCrossings, ByTheRuleOfTheSectionDrawing) {
    HandPlanRecords h = Comb(9);
    PlanRecords r = h.Records();
    struct Case {
        RAZREZ cut;
        bool atY;
        int crossings;
    };
    const Case cases[] = {
        {Cut(1, 22.0f), true, 9},  // through every vertical beam
        {Cut(1, 20.0f), true, 0},  // on the node row: strictly between only
        {Cut(1, 24.0f), true, 0},
        {Cut(1, 22.0f, 12.0f, 15.0f), true, 4},  // lines 2 to 5, the bounds included
        {Cut(1, 22.0f, 12.5f, 12.6f), true, 0},
        {Cut(1, 15.5f), false, 0},  // no beam along x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cut.coord) + " " + std::to_string(c.cut.start));
        EXPECT_EQ(CountRazrezCrossings(c.cut, c.atY, r, h.plan), c.crossings);
    }
}

// A slab edge counts without a member under it; a wall counts like a beam; one line counts once.
TEST(RazrezCrossings, SlabEdgesAndWalls) {
    HandPlanRecords h;
    h.Node(0, 0);
    h.Node(6, 0);
    h.Node(12, 0);
    h.Node(0, 6);
    h.Node(6, 6);
    PLANPLITA s{};
    s.xA = 0;
    s.yA = 6;
    s.xC = 6;
    s.yC = 0;
    h.slabs.push_back(s);
    PLANSTENA w{};
    w.vertical = 1;
    w.x1 = w.x2 = 12;
    w.y1 = 0;
    w.y2 = 6;
    h.walls.push_back(w);
    h.Beam(6, 0, 6, 6);  // on the slab's right edge: the line counts once
    PlanRecords r = h.Records();
    EXPECT_EQ(CountRazrezCrossings(Cut(1, 3.0f), true, r, h.plan), 3);
    // Across the other way the cut runs through the slab and crosses its edges at y 0 and 6.
    EXPECT_EQ(CountRazrezCrossings(Cut(1, 3.0f), false, r, h.plan), 2);
}

TEST(RazrezCrossings, SheetsPerSection) {
    struct Case {
        int crossings;
        bool a3, portrait;
        int sheets;
    };
    const Case cases[] = {{0, false, false, 0}, {1, false, false, 1}, {8, false, false, 1},
                          {9, false, false, 2}, {15, true, false, 1}, {15, true, true, 2},
                          {14, true, true, 1},  {16, false, true, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(RazrezSheets(c.crossings, c.a3, c.portrait), c.sheets) << c.crossings;
}

// The count when the drawings open uses the rule of the drawing: a slab edge with no member
// under it counts there too (the floor's cut lines are at a given Y; its slab has no beam along
// its right edge).
class RazrezOpeningTest : public RazrezListTest {};

TEST_F(RazrezOpeningTest, TheOpeningCountsByTheDrawingsRule) {
    std::vector<UZEL> nodes(4);
    const float xy[4][2] = {{0, 0}, {6, 0}, {0, 6}, {6, 6}};
    for (int i = 0; i < 4; ++i) {
        nodes[i].number = static_cast<int16_t>(i + 1);
        nodes[i].x = xy[i][0];
        nodes[i].y = xy[i][1];
        nodes[i].beamEnds = 1;
        nodes[i].slabCorners = 1;
    }
    std::vector<BALKA> beams(3);
    const int16_t ends[3][2] = {{1, 2}, {3, 4}, {1, 3}};
    for (int j = 0; j < 3; ++j) {
        beams[j].startNode = ends[j][0];
        beams[j].endNode = ends[j][1];
        beams[j].vertical = j == 2 ? 1 : 0;
    }
    std::vector<PLITA> slabs(1);
    slabs[0].A = 3;
    slabs[0].B = 4;
    slabs[0].C = 2;
    slabs[0].D = 1;
    gDesUzelCount = 4;
    gDesBalkaCount = 3;
    gDesPlitaCount = 1;
    gDesStenaCount = 0;
    atY[0] = Cut(1, 3.0f);
    atY[2] = Cut(0, 4.0f);  // no number: not a section
    atX[0] = Cut(2, 3.0f);
    gRazrezAtYCount = 3;
    gRazrezAtXCount = 1;
    DOCREG reg{};
    reg.razrezSheets[3] = 77;  // entries after the counted ones stay
    CountRazrezSheets(reg, nodes.data(), beams.data(), slabs.data(), nullptr);
    EXPECT_EQ(reg.razrezCount, 2);
    EXPECT_EQ(reg.razrezSheets[0], 1);  // the beam at x 0 and the slab edge at x 6
    EXPECT_EQ(reg.razrezSheets[1], 1);
    EXPECT_EQ(reg.razrezTotal, 2);
    EXPECT_EQ(reg.razrezSheets[3], 77);
    gDesUzelCount = gDesBalkaCount = gDesPlitaCount = 0;
}

// The fixture floor with cut sections: counted at opening, numbered after the hole drawings, and
// numbered anew after the dialog when sections are added or removed.
class RazrezFloorTest : public DrawingsTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_razrez_floor"); }
    void SetUp() override {
        DrawingsTest::SetUp();
        ClearLists();
        gRazrezFirstSheet = 0;
    }
    void TearDown() override {
        ClearLists();
        DrawingsTest::TearDown();
    }
    static void ClearLists() {
        std::memset(gRazrezAtY, 0, kMaxRazrez * sizeof(RAZREZ));
        std::memset(gRazrezAtX, 0, kMaxRazrez * sizeof(RAZREZ));
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
    }
    // The dialog's OK: the lists packed, the sheets counted on the plan of the current page.
    void Recount() {
        CompactRazrezLists();
        BuildPagePlan();
        RecountRazrezSheets(gBeamAll.docReg, WindowPlanRecords());
    }
    void ExpectTiled() { ExpectSheetsTile(gBeamAll.docReg, *gPlateM, gKolonArm, gDesKolonCount); }
};

TEST_F(RazrezFloorTest, SectionsAtOpeningAndAfterTheDialog) {
    // y 3 crosses the members at x 0, 6, 12, 18, 24 and the wall at x 30; y 9 those at x 0 and 6;
    // x 3 the beams at y 0, 6 and 12.
    gRazrezAtY[0] = Cut(1, 3.0f);
    gRazrezAtY[1] = Cut(2, 9.0f);
    gRazrezAtX[0] = Cut(3, 3.0f);
    CompactRazrezLists();
    ASSERT_EQ(Open(0), 0);
    DOCREG& r = gBeamAll.docReg;
    EXPECT_EQ(r.razrezCount, 3);
    EXPECT_EQ(r.razrezTotal, 3);
    // The formwork plan and three section sheets after the hole drawings; their four rows make
    // 26 documents, and the sheet list takes one general-data sheet more (49 + 1 + 4).
    EXPECT_EQ(r.docCount, 26);
    EXPECT_EQ(r.generalSheets, 4);
    EXPECT_EQ(gPlateM->holeSheet, 50);
    EXPECT_EQ(r.formworkSheet, 51);
    EXPECT_EQ(r.totalSheets, 54);
    ExpectTiled();
    AssignRazrezFirstSheet(r);
    EXPECT_EQ(gRazrezFirstSheet, 54);
    EXPECT_EQ(r.formworkSheet, 51);

    // Crossing the wall too: the cut at y 3 from x 5 on gives lines 6 .. 30; a new section of
    // the floor's whole height at x 27: the beam at y 0 and the wall at y 6.
    gRazrezAtY[0] = Cut(1, 3.0f, 5.0f, 30.0f);
    gRazrezAtX[1] = Cut(4, 27.0f);
    gDoc.portrait = 0;
    Recount();
    EXPECT_EQ(r.razrezCount, 4);
    EXPECT_EQ(r.razrezSheets[0], 1);
    EXPECT_EQ(r.razrezSheets[3], 1);
    EXPECT_EQ(r.razrezTotal, 4);
    EXPECT_EQ(r.formworkSheet, 51);
    EXPECT_EQ(r.totalSheets, 55);
    ExpectTiled();

    // Every cut removed: no formwork plan, and the set ends with the hole drawings again.
    ClearLists();
    Recount();
    EXPECT_EQ(r.razrezCount, 0);
    EXPECT_EQ(r.formworkSheet, 0);
    EXPECT_EQ(r.totalSheets, 49);
    ExpectTiled();
}

// Sections that need more sheets move every number after them, and nothing shares a number.
TEST_F(RazrezFloorTest, MoreSectionSheetsRenumberTheSet) {
    gFormat = 2;
    ASSERT_EQ(Open(0), 0);
    DOCREG& r = gBeamAll.docReg;
    EXPECT_EQ(r.formworkSheet, 0);
    const int32_t before = r.totalSheets;
    for (int i = 0; i < 12; ++i) gRazrezAtY[i] = Cut(i + 1, 1.0f + 0.25f * i);
    for (int i = 0; i < 12; ++i) gRazrezAtX[i] = Cut(i + 20, 1.0f + 2.0f * i);
    Recount();
    EXPECT_EQ(r.razrezCount, 24);
    EXPECT_GT(r.formworkSheet, 0);
    // 24 more rows in the sheet list: the general data may grow, and every number follows.
    EXPECT_GE(r.totalSheets, before + 1 + r.razrezTotal);
    ExpectTiled();
}

TEST(RazrezFirstSheet, TakenOnceAndSectionsPlacedAfterIt) {
    gRazrezFirstSheet = 0;
    DOCREG r{};
    r.firstSheet = 3;
    r.totalSheets = 20;
    AssignRazrezFirstSheet(r);
    EXPECT_EQ(gRazrezFirstSheet, 20);
    r.totalSheets = 25;
    r.razrezCount = 2;
    r.razrezTotal = 3;
    AssignRazrezFirstSheet(r);
    EXPECT_EQ(gRazrezFirstSheet, 20);
    // The formwork plan follows the base's last sheet (sheet 22 of a set from sheet 3).
    EXPECT_EQ(r.formworkSheet, 23);
    EXPECT_EQ(r.totalSheets, 24);
    gRazrezFirstSheet = 0;
}

}  // namespace
