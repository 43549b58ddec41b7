// The sample floors of examples/: the rows an engineer types into the element grids and the
// required reinforcement of the three reinforcement pages.
#include "tests/e2e/sample_floors.h"

#include <cstdio>

namespace {

// %g drops trailing zeros, so 3.0 is entered as "3" and 10.5 would stay "10.5"; it keeps six
// significant digits.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Puts the two leading cells before the given ones. Nothing is padded at the end, so rows of one
// grid may differ in length.
std::vector<std::string> Row(std::initializer_list<std::string> cells) {
    std::vector<std::string> row{"0", "0"};  // L and K
    row.insert(row.end(), cells);
    return row;
}

}  // namespace

const std::vector<SampleFloor>& SampleFloors() {
    static const std::vector<SampleCut> kCutsAtY = {{"1", "3", "0", "0"}, {"2", "9", "0", "0"}};
    static const std::vector<SampleCut> kCutsAtX = {{"3", "10.5", "0", "0"}};
    static const std::vector<SampleCut> kShortCut = {{"4", "15", "18", "24"}};
    // A working copy, so that the short cut follows 1-1 and 2-2 for the third project alone; the
    // list below takes its own copy.
    std::vector<SampleCut> cutsAtY = kCutsAtY;
    cutsAtY.insert(cutsAtY.end(), kShortCut.begin(), kShortCut.end());
    // Built once, on the first call, and kept until the program ends, so references and pointers
    // into it stay valid. The values are matched to the fields of SampleFloor by position.
    static const std::vector<SampleFloor> floors = {
        {"office_meshes", false, false, false, false, kCutsAtY, kCutsAtX, "2026-014-КЖ1",
         "Административное здание по ул. Садовой, 12", "Перекрытие на отм. +3.300",
         "ООО «Каркас-Проект»", "РД"},
        {"office_bars", true, false, false, false, kCutsAtY, kCutsAtX, "2026-014-КЖ2",
         "Административное здание по ул. Садовой, 12", "Перекрытие на отм. +6.600",
         "ООО «Каркас-Проект»", "РД"},
        {"office_stirrups", true, true, true, true, cutsAtY, kCutsAtX, "2026-014-КЖ3",
         "Административное здание по ул. Садовой, 12", "Перекрытие на отм. +9.900",
         "ООО «Каркас-Проект»", "РД"},
    };
    return floors;
}

// Goes by position: the project with all four options on must stay last in the list.
const SampleFloor& FullSample() { return SampleFloors().back(); }

// The match is exact, case included. The result points into the shared list, so the caller must
// not free it.
const SampleFloor* FindSampleFloor(const std::string& file) {
    for (const SampleFloor& f : SampleFloors())
        if (f.file == file) return &f;
    return nullptr;
}

GridRows SampleNodeRows() {
    GridRows rows;
    int n = 0;
    // The order of calls is the numbering, starting at 1. The other grids name these nodes by
    // number, so a changed order would move their elements.
    const auto node = [&](double x, double y) {
        rows.push_back(Row({std::to_string(++n), Number(x), Number(y)}));
    };
    // Nine nodes a row: 12 is i = 2 of the second row, at X 6, Y 6.
    for (double y : {0.0, 6.0})
        for (int i = 0; i <= 8; ++i) node(3.0 * i, y);
    // Five nodes a row, with no middles of bays: 21 is i = 2 at Y 12, so X 12.
    for (double y : {12.0, 18.0})
        for (int i = 0; i <= 4; ++i) node(6.0 * i, y);
    return rows;
}

GridRows SampleColumnRows() {
    struct C {
        const char *mark, *node, *hx, *hy;
    };
    // A zero hy goes with the round columns, whose hx is then the diameter.
    static const C kColumns[] = {
        {"1", "1", "400", "400"},  {"2", "3", "400", "400"},  {"2", "5", "400", "400"},
        {"2", "7", "400", "400"},  {"1", "9", "400", "400"},  {"2", "10", "400", "400"},
        {"3", "12", "400", "0"},   {"3", "14", "400", "0"},   {"3", "16", "400", "0"},
        {"2", "18", "400", "400"}, {"2", "19", "400", "400"}, {"3", "20", "400", "0"},
        {"3", "21", "400", "0"},   {"3", "22", "400", "0"},   {"2", "27", "400", "400"},
    };
    GridRows rows;
    for (const C& c : kColumns) rows.push_back(Row({c.mark, c.node, c.hx, c.hy, "0", "0", "3.3"}));
    return rows;
}

// The four rows numbered 10 are separate spans of one beam number and share one reinforcement
// entry. Rows with a bearing must also fill the offset cell, as cells count by position.
GridRows SampleBeamRows() {
    // number, start, end, h, b, offset, bearing at the start and at the end
    return {
        Row({"1", "1", "9", "700", "400"}),
        Row({"2", "10", "18", "700", "400"}),
        Row({"3", "19", "23", "600", "300"}),
        Row({"4", "26", "28", "600", "300", "0", "250", "0"}),
        Row({"5", "1", "24", "600", "300", "0", "0", "250"}),
        Row({"6", "3", "25", "600", "300", "0", "0", "250"}),
        Row({"7", "5", "26", "600", "300", "0", "0", "250"}),
        Row({"8", "7", "27", "600", "300"}),
        Row({"9", "9", "23", "600", "300"}),
        Row({"10", "2", "11", "500", "250"}),
        Row({"10", "4", "13", "500", "250"}),
        Row({"10", "6", "15", "500", "250"}),
        Row({"10", "8", "17", "500", "250"}),
    };
}

GridRows SampleWallRows() {
    // number, start, end, thickness, offset, material (0 reinforced concrete, 1 masonry)
    return {Row({"1", "24", "26", "380", "0", "1"}), Row({"2", "23", "28", "200", "0", "0"})};
}

GridRows SampleSlabRows() {
    // number, the corner nodes from the top left clockwise, thickness, and the bearing (mm) of
    // the top edge: 120 on the masonry wall
    GridRows rows;
    int n = 0;
    const auto slab = [&](int topLeft, int topRight, int bottomRight, int bottomLeft) {
        // Both top corners must lie on nodes 24 to 26: slab 14 (25, 26) passes, slab 15 (26, 27)
        // does not.
        const bool onMasonry = topRight <= 26 && topLeft >= 24;
        rows.push_back(Row({std::to_string(++n), std::to_string(topLeft), std::to_string(topRight),
                            std::to_string(bottomRight), std::to_string(bottomLeft), "160",
                            onMasonry ? "120" : "0"}));
    };
    for (int i = 0; i < 8; ++i) slab(10 + i, 11 + i, 2 + i, 1 + i);
    // The lower row has a node every 3 m and the upper every 6 m, hence the step of 2: slab 10
    // gets corners 20, 21, 14, 12.
    for (int j = 0; j < 4; ++j) slab(19 + j, 20 + j, 12 + 2 * j, 10 + 2 * j);
    for (int j = 0; j < 4; ++j) slab(24 + j, 25 + j, 20 + j, 19 + j);
    return rows;
}

// Both holes sit in the middle of a 6 m slab: 2750 + 500 / 2, 2250 + 1500 / 2 and 2400 + 1200 / 2
// all give 3000.
GridRows SampleHoleRows() {
    // slab, from its left and bottom sides (mm), diameter, or width and height
    return {Row({"10", "2750", "2750", "500", "0", "0"}),
            Row({"15", "2250", "2400", "0", "1500", "1200"})};
}

SampleBeamArm SampleBeamReinforcement(int beamNumber) {
    // The supports are the column nodes; the even nodes between them carry the secondary beams and
    // are left out.
    if (beamNumber == 1) return {"14", "10", "4", "60", 1, "1 3 5 7 9", "6", "4"};
    if (beamNumber == 2) return {"14", "10", "4", "60", 1, "10 12 14 16 18", "6", "4"};
    if (beamNumber == 10) return {"6", "3", "2", "50", 0, nullptr, "2", "1"};
    // Any other number lands here, not only 3 to 9. The support list is null for kind 0, so check
    // the kind before reading it.
    return {"8", "6", "2.5", "60", 0, nullptr, "3", "2"};
}

SampleSlabArm SampleSlabReinforcement(int slabNumber) {
    if (slabNumber <= 8) return {"2.5", "2.5"};  // the slabs of 3 m between the secondary beams
    return {"4", "3.5"};
}
