// Tests of the input scheme check: planted faults give their exact messages in order.
#include "input/scheme_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "records/design_input.h"

namespace {

using Msg = std::pair<int, std::string>;

// A floor built element by element, with the message arrays the check fills.
struct Floor {
    // The element vectors keep the order in which a test adds things. The tests find an element
    // again by index, which is not its number: with a column 5 added first it would be columns[0].
    std::vector<UZEL> nodes;
    std::vector<KOLON> columns;
    std::vector<BALKA> beams;
    std::vector<STENA> walls;
    std::vector<PLITA> slabs;
    std::vector<DIRA> holes;
    // Entry z here belongs with entry z of recordNodes, recordSupports and recordSpans. A BALKAARM
    // holds bare pointers, so its lists need an owner that outlives the check.
    std::vector<BALKAARM> records;
    std::vector<std::vector<std::uint16_t>> recordNodes, recordSupports;
    std::vector<std::vector<PROLET>> recordSpans;
    std::vector<STENALINE> lines;
    std::vector<std::vector<std::uint16_t>> lineNodes;
    // A message's number and its text share one index in ids and texts, and both arrays have their
    // full capacity from the start because the check writes through raw pointers.
    std::vector<std::int16_t> ids = std::vector<std::int16_t>(kMsgCapacity);
    std::vector<char[kMsgTextSize]> texts = std::vector<char[kMsgTextSize]>(kMsgCapacity);
    SchemeInput in;
    // Starts at neither 0 nor 1, the two values the tests expect, so a check that left it
    // unwritten would show up.
    std::int32_t error = -1;
    int count = 0;

    // Coordinates are in metres, while section sizes and hole offsets are in millimetres. The
    // returned reference is good until the next Node call, because push_back may move the vector;
    // the other adders that return a reference work the same way, so set extra fields at once.
    UZEL& Node(int number, float x, float y) {
        UZEL n{};
        n.number = static_cast<std::int16_t>(number);
        n.x = x;
        n.y = y;
        nodes.push_back(n);
        return nodes.back();
    }
    // The defaults give a column without faults; passing 0 for hx is how a test plants a size
    // error.
    KOLON& Column(int number, int node, float hx = 400, float hy = 400) {
        KOLON k{};
        k.number = static_cast<std::int16_t>(number);
        k.node = static_cast<std::int16_t>(node);
        k.hx = hx;
        k.hy = hy;
        k.length = 3;
        columns.push_back(k);
        return columns.back();
    }
    // The number is a mark that several beams may share. The vertical flag is stored as given, not
    // worked out from the nodes, so a test must pass 1 for a beam along Y. A beam does not bring a
    // record with it: call Record as well.
    BALKA& Beam(int number, int s, int e, float h = 500, float b = 300, int vertical = 0) {
        BALKA m{};
        m.number = static_cast<std::int16_t>(number);
        m.startNode = static_cast<std::int16_t>(s);
        m.endNode = static_cast<std::int16_t>(e);
        m.h = h;
        m.b = b;
        m.vertical = static_cast<std::int16_t>(vertical);
        beams.push_back(m);
        return beams.back();
    }
    // A beam record over the listed nodes; supports default to all of them.
    BALKAARM& Record(int number, std::vector<std::uint16_t> list,
                     std::vector<std::uint16_t> supports = {}, float cover = 25) {
        BALKAARM a{};
        a.beamNumber = static_cast<std::uint16_t>(number);
        a.nodeCount = static_cast<std::uint16_t>(list.size());
        // The supports are copied from the list, and the counts taken, before the list is moved
        // away below; after the move it could no longer be relied on.
        if (supports.empty()) supports = list;
        a.supportCount = static_cast<std::uint16_t>(supports.size());
        a.segments = 3;
        a.cover1 = a.cover2 = a.cover3 = cover;
        recordNodes.push_back(std::move(list));
        recordSupports.push_back(std::move(supports));
        // Sized from the stored list, since the parameter has been moved from. There is one entry
        // per node, so two nodes give two entries.
        recordSpans.emplace_back(recordNodes.back().size());
        records.push_back(a);
        return records.back();
    }
    STENA& Wall(int number, int s, int e, float h = 380, int material = 0) {
        STENA w{};
        w.number = static_cast<std::int16_t>(number);
        w.startNode = static_cast<std::int16_t>(s);
        w.endNode = static_cast<std::int16_t>(e);
        w.h = h;
        w.material = static_cast<std::int16_t>(material);
        walls.push_back(w);
        return walls.back();
    }
    // A wall line is separate from the Wall pieces it runs over, and both are needed where quiet
    // mode looks at walls. Its end nodes are stored apart from the node list, so the two may run
    // in opposite directions.
    void Line(int number, int s, int e, std::vector<std::uint16_t> list, int kind = 0,
              float thickness = 380, float offset = 0, int vertical = 0) {
        STENALINE l{};
        l.number = static_cast<std::uint16_t>(number);
        l.nodeStart = static_cast<std::uint16_t>(s);
        l.nodeEnd = static_cast<std::uint16_t>(e);
        l.thickness = thickness;
        l.offset = offset;
        l.kind = static_cast<std::int16_t>(kind);
        l.vertical = static_cast<std::int16_t>(vertical);
        l.nodeCount = static_cast<std::uint16_t>(list.size());
        lineNodes.push_back(std::move(list));
        lines.push_back(l);
    }
    // Corners go clockwise from the upper left, so AB is the top edge and CD the bottom one. The
    // reverse order is reported as a wrongly described slab.
    PLITA& Slab(int number, int A, int B, int C, int D, float h = 160) {
        PLITA p{};
        p.number = static_cast<std::int16_t>(number);
        p.A = static_cast<std::uint16_t>(A);
        p.B = static_cast<std::uint16_t>(B);
        p.C = static_cast<std::uint16_t>(C);
        p.D = static_cast<std::uint16_t>(D);
        p.h = h;
        slabs.push_back(p);
        return slabs.back();
    }
    // Offsets run from corner D, in millimetres. With d = 0 the hole is a rectangle and cx, cy
    // give its near corner: cx = 5802 with dx = 200 ends at 6002, 2 mm beyond a 6 m slab. With d
    // set they give the centre: cx = 100 with d = 400 begins at -100.
    DIRA& Hole(int slab, float cx, float cy, float d, float dx, float dy) {
        DIRA h{};
        h.slab = static_cast<std::int16_t>(slab);
        h.cx = cx;
        h.cy = cy;
        h.d = d;
        h.dx = dx;
        h.dy = dy;
        holes.push_back(h);
        return holes.back();
    }

    // Points the check's input at the vectors (after every element was added).
    SchemeInput& Input() {
        // The pointers are taken afresh on each call, so a list replaced by a test is picked up
        // and one floor can be checked twice. Adding elements afterwards may leave them dangling.
        for (size_t z = 0; z < records.size(); ++z) {
            records[z].nodeList = recordNodes[z].data();
            records[z].supportList = recordSupports[z].data();
            records[z].spans = recordSpans[z].data();
        }
        for (size_t z = 0; z < lines.size(); ++z) lines[z].nodes = lineNodes[z].data();
        in.uzel = nodes.data();
        in.kolon = columns.data();
        in.balka = beams.data();
        in.stena = walls.data();
        in.plita = slabs.data();
        in.dira = holes.data();
        in.balkaArm = records.data();
        // data() of an empty vector need not be null, so the absence of wall lines is stated
        // outright.
        in.lines = lines.empty() ? nullptr : lines.data();
        in.head.nodeCount = static_cast<std::int16_t>(nodes.size());
        in.head.columnCount = static_cast<std::int16_t>(columns.size());
        in.head.beamCount = static_cast<std::int16_t>(beams.size());
        in.head.wallCount = static_cast<std::int16_t>(walls.size());
        in.head.slabCount = static_cast<std::int16_t>(slabs.size());
        in.head.holeCount = static_cast<std::int16_t>(holes.size());
        // These count the records and wall lines; the header's beam and wall counts above are for
        // the single pieces.
        in.genBeamCount = static_cast<int>(records.size());
        in.genWallCount = static_cast<int>(lines.size());
        return in;
    }

    // Runs the check on the floor and returns its messages as number and text pairs. The list
    // restarts at 0, so a second call overwrites the first one's messages. The check also writes
    // marks and bearings into the elements themselves, which the tests then read from the vectors.
    // Texts leave it in CP1251 and are turned into UTF-8 to match the literals here.
    std::vector<Msg> Check(int mode) {
        CheckMessages m{ids.data(), reinterpret_cast<char(*)[kMsgTextSize]>(texts.data()), 0};
        count = CheckShema(Input(), m, &error, mode);
        std::vector<Msg> out;
        for (int i = 0; i < count; ++i) out.emplace_back(ids[i], Cp1251ToUtf8(texts[i]));
        return out;
    }
};

// A clean one-bay floor: four nodes, four columns, two beams, one slab, one hole.
void CleanBay(Floor& f) {
    // A 6 m square with nodes numbered clockwise from the upper left, the order Slab needs for its
    // corners. Column k stands on node k, and the nodes' columnCount stays 0 unless a test sets
    // it.
    f.Node(1, 0, 6);
    f.Node(2, 6, 6);
    f.Node(3, 6, 0);
    f.Node(4, 0, 0);
    for (int k = 1; k <= 4; ++k) f.Column(k, k);
    f.Beam(1, 1, 2);
    f.Beam(2, 4, 3);
    f.Record(1, {1, 2});
    f.Record(2, {4, 3});
    f.Slab(1, 1, 2, 3, 4);
    f.Hole(1, 1000, 1000, 0, 500, 500);
}

// Each mode gets a new floor, because the check changes the elements it is given.
TEST(SchemeCheck, CleanFloorGivesNothingInEitherMode) {
    for (int mode : {kCheckReport, kCheckQuiet}) {
        Floor f;
        CleanBay(f);
        // One column stands on each node, so the counts agree with the column list.
        for (int n = 0; n < 4; ++n) f.nodes[n].columnCount = 1;
        EXPECT_EQ(f.Check(mode), std::vector<Msg>{}) << mode;
        EXPECT_EQ(f.error, 0);
    }
}

// A floor with planted faults of nodes, columns, beams, slabs and holes.
void PlantedFloor(Floor& f) {
    f.Node(1, 0, 6);
    f.Node(2, 6, 6);
    f.Node(3, 6, 0);
    f.Node(4, 0, 0);
    f.Node(7, 0, 0);  // on top of node 4
    f.Column(1, 1);
    f.Column(2, 2);
    f.Column(3, 3, 0);  // no Hx
    f.Column(4, 99);    // no such node
    f.Column(5, 1);     // a second column on node 1
    f.Beam(1, 1, 2);
    f.Beam(2, 4, 3, 0);               // no height
    f.Record(1, {1, 2}).cover3 = 15;  // 500 mm high: 15 mm is too thin
    f.Record(2, {4, 3}, {}, 15);      // no height: 15 mm is enough
    // Too thin but not missing: 30 mm lies under the 40 mm that the message names.
    f.Slab(1, 1, 2, 3, 4, 30);
    f.Hole(1, 100, 100, 300, 200, 0);       // both a diameter and a size
    f.Hole(9, 100, 100, 0, 500, 500);       // no such slab
    f.Hole(1, 5802, 1000, 0, 200, 200);     // 2 mm past the right side
    f.Hole(1, 5800.5f, 1000, 0, 200, 200);  // 0.5 mm past: tolerated
    f.Hole(1, 100, 3000, 400, 0, 0);        // round, centred 100 mm from the left side
}

// The order is that of the checks, not of the message numbers or of the planting: nodes, columns,
// beams, slab thickness, beam covers, holes. Column 5 shares node 1 with column 1, and that comes
// before the size fault of column 3. Five holes give four messages, as the one 0.5 mm over is let
// through.
const std::vector<Msg> kPlantedMessages = {
    {10042, "На схеме совпадающие узлы 4 (координаты X=0, Y=0) и 7 (координаты X=0, Y=0)."},
    {10027, "ОШИБКА. В узле 1 больше одной колонны."},
    {10099, "ОШИБКА. Неверны размеры колонны Км3."},
    {10028, "ОШИБКА. В описании колонны Км4 использован несуществующий узел 99."},
    {10030, "ОШИБКА. Не задана высота балки Бм2."},
    {10024, "ОШИБКА. Проверьте толщину плиты Пм1, узлы 1, 2, 3, 4 (h=30мм < 40мм)."},
    {10039, "В балке Бм1 защитный слой (слои) меньше нормативного."},
    {10213, "Неверно заданы размеры отверстия в плите Пм1."},
    {10216, "ОШИБКА. В окне ОТВЕРСТИЯ задано имя несуществующей плиты (Пм9)."},
    {10214, "ОШИБКА. Отверстие выходит за пределы плиты Пм1 (в свету) между узлами 3 и 2."},
    {10214, "ОШИБКА. Отверстие выходит за пределы плиты Пм1 (в свету) между узлами 4 и 1."},
};

TEST(SchemeCheck, PlantedFaultsGiveTheirMessagesInOrderInBothModes) {
    Floor f;
    PlantedFloor(f);
    EXPECT_EQ(f.Check(kCheckReport), kPlantedMessages);
    EXPECT_EQ(f.error, 1);
    // Indexes are one less than the marks here: columns[2] is Км3 without Hx and columns[3] is Км4
    // on the missing node. Sharing a node does not mark column 1.
    EXPECT_EQ(f.columns[2].checkMark, 2);
    EXPECT_EQ(f.columns[3].checkMark, 2);
    EXPECT_EQ(f.columns[0].checkMark, 0);
    EXPECT_EQ(f.beams[1].checkMark, 2);
    // A slab that is too thin is reported without being marked, unlike one with no thickness at
    // all.
    EXPECT_EQ(f.slabs[0].checkMark, 0);
    // The design preparation has counted the columns on the nodes: node 1 carries two.
    Floor q;
    PlantedFloor(q);
    // Column 4 names a missing node and counts nowhere, so the other four columns divide as 2 + 1
    // + 1.
    q.nodes[0].columnCount = 2;
    q.nodes[1].columnCount = 1;
    q.nodes[2].columnCount = 1;
    EXPECT_EQ(q.Check(kCheckQuiet), kPlantedMessages);
    EXPECT_EQ(q.error, 1);
}

// One pair of nodes can break two rules, the name first and the place second. The planted floor
// shows the second alone, with nodes 4 and 7.
TEST(SchemeCheck, NodeNamesAndCoincidenceAreSeparateMessages) {
    Floor f;
    f.Node(5, 1, 1);
    f.Node(5, 1, 1);
    f.Column(1, 5);
    const std::vector<Msg> expect = {
        {10041,
         "ОШИБКА. Повторяются имена узлов 5 (координаты X=1, Y=1) и 5 (координаты X=1, "
         "Y=1)."},
        {10042, "На схеме совпадающие узлы 5 (координаты X=1, Y=1) и 5 (координаты X=1, Y=1)."}};
    EXPECT_EQ(f.Check(kCheckReport), expect);
}

TEST(SchemeCheck, BeamAndSlabReferenceAndShapeErrors) {
    Floor f;
    CleanBay(f);
    f.Beam(3, 1, 77);         // no such end
    // One beam can give several messages, here one for its ends and one for its width.
    f.Beam(4, 2, 2, 500, 0);  // start equals end, no width
    f.Record(3, {1, 77});
    f.Record(4, {2});
    // The corners run (0, 0), (6, 0), (6, 6), (0, 6). Slabs 1, 2 and 4 use the same four nodes,
    // yet no overlap message is expected beside these errors.
    f.Slab(2, 4, 3, 2, 1);      // entered counter-clockwise
    f.Slab(3, 1, 2, 3, 66, 0);  // missing corner: thickness not checked
    f.Slab(4, 1, 2, 3, 4, 0);   // no thickness
    f.Hole(4, 0, 0, 0, 0, 0);   // no sizes at all
    const std::vector<Msg> expect = {
        {10026, "ОШИБКА. При описании балки Бм3 использован несуществующий узел 77."},
        {10029, "ОШИБКА. Неверно описана балка Бм4 узлы 2-2."},
        {10031, "ОШИБКА. Не задана ширина балки Бм4."},
        {10013,
         "ОШИБКА. Неверно описана плита Пм2, узлы 4, 3, 2, 1.\n Проверьте координаты "
         "узлов."},
        {10034, "ОШИБКА. При описании плиты Пм3 узлы 1-2-3-66 использован несуществующий узел."},
        {10023, "ОШИБКА. Не задана толщина плиты Пм4, узлы 1, 2, 3, 4."},
        {10213, "Неверно заданы размеры отверстия в плите Пм4."},
    };
    EXPECT_EQ(f.Check(kCheckReport), expect);
    EXPECT_EQ(f.slabs[1].checkMark, 2);
    EXPECT_EQ(f.slabs[2].checkMark, 2);
    EXPECT_EQ(f.slabs[3].checkMark, 2);
}

// The beam references are sound here, so the checks that compare beams with one another and with
// the axes are reached.
TEST(SchemeCheck, OverlapsAndObliqueMembersWhenReferencesAreSound) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    f.Node(3, 12, 0);
    f.Node(4, 6, 6);
    f.Column(1, 1);
    f.Beam(1, 1, 2);
    f.Beam(2, 2, 3);
    f.Beam(3, 2, 4, 500, 300, 1);
    // From (0, 0) to (6, 6): neither along X nor along Y, whatever the vertical flag says.
    f.Beam(4, 1, 4);  // oblique
    f.Record(1, {1, 2, 3});
    f.Record(2, {3, 2});  // shares 2-3 with record 1, in reverse
    f.Record(3, {2, 4});
    f.Record(4, {1, 4});
    f.Slab(1, 1, 2, 3, 4, 200).aAB = 90;  // slab 1 is not a rectangle
    f.Slab(2, 1, 7, 8, 9);
    const auto got = f.Check(kCheckReport);
    // The first two messages are compared in full; at least one more must follow, but its text is
    // left open.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], Msg(10032, "ОШИБКА. Балка Бм1 узлы 1-3 и балка Бм2 узлы 3-2 совмещены."));
    EXPECT_EQ(got[1], Msg(10043,
                          "ОШИБКА. Неверно расположена балка Бм4 узлы 1-4.\n Проверьте "
                          "координаты узлов."));
    // aAB given alone is taken for the other three edges.
    EXPECT_FLOAT_EQ(f.slabs[0].aCD, 90);
    EXPECT_FLOAT_EQ(f.slabs[0].aDA, 90);
}

// The two slabs have equal sizes and different marks, so their shared place is the sole fault,
// told once for the pair.
TEST(SchemeCheck, SlabsOnTheSameCornerNodes) {
    Floor f;
    CleanBay(f);
    f.Slab(2, 1, 2, 3, 4);
    const std::vector<Msg> expect = {
        {10033, "ОШИБКА. Плита Пм1 узлы 1-2-3-4 и плита Пм2 узлы 1-2-3-4 совмещены."}};
    EXPECT_EQ(f.Check(kCheckReport), expect);
    EXPECT_EQ(f.error, 1);
}

// Quiet mode demands a column or a wall, while report mode accepts a floor that has just its nodes
// so far.
TEST(SchemeCheck, NoSupportsOnlyInQuietMode) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    EXPECT_EQ(f.Check(kCheckReport), std::vector<Msg>{});
    Floor g;
    g.Node(1, 0, 0);
    g.Node(2, 6, 0);
    const std::vector<Msg> expect = {
        {10025, "ОШИБКА. В схеме нет опорных элементов (колонн и/или стен)."}};
    EXPECT_EQ(g.Check(kCheckQuiet), expect);
    EXPECT_EQ(g.error, 1);
}

// Beams along Y framing into a masonry wall along X, and a slab resting on it.
void MasonryFloor(Floor& f) {
    // Nodes 1 to 3 run along y = 0 under the wall, nodes 4 to 6 along y = 6. The wall is two
    // pieces of one number joined by one line over three nodes.
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    f.Node(3, 12, 0);
    f.Node(4, 0, 6);
    f.Node(5, 6, 6);
    f.Node(6, 12, 6);
    // The lone column stands on node 4, away from the wall, and nodes[3] is that node.
    f.Column(1, 4);
    f.nodes[3].columnCount = 1;
    f.Wall(1, 1, 2, 380, 1);
    f.Wall(1, 2, 3, 380, 1);
    f.Line(1, 1, 3, {1, 2, 3}, 1);
    f.Beam(1, 1, 4, 500, 300, 1);
    // Entered from the far end towards the wall, so its bearing belongs to aEnd; beams 1 and 3
    // start on the wall and use aStart.
    f.Beam(2, 5, 2, 500, 300, 1);
    // The bearing is given, but 500 mm is more than the 380 mm wall.
    f.Beam(3, 3, 6, 500, 300, 1).aStart = 500;
    f.Record(1, {1, 4});
    f.Record(2, {2, 5}).beamKind = 1;
    f.Record(3, {3, 6});
    // Corners C and D are nodes 2 and 1, so edge CD rests on the wall.
    f.Slab(1, 4, 5, 2, 1);
}

TEST(SchemeCheck, BearingsOnMasonryAreTakenAndReported) {
    Floor f;
    MasonryFloor(f);
    const std::vector<Msg> expect = {
        {10071,
         "В описании балки Бм1 (узлы 1-4) не указана глубина опирания\n на кирпичную "
         "стену С1. В расчете будет принята величина a=250 мм."},
        {10071,
         "В описании балки Бм2 (узлы 2-5) не указана глубина опирания\n на кирпичную "
         "стену С1. В расчете будет принята величина a=370 мм."},
        {10046, "Глубина опирания балки Бм3 на стену С1 больше толщины стены."},
        {10072,
         "В описании плиты Пм1 не указана глубина опирания на кирпичную стену С1.\n В "
         "расчете будет принята величина a=160 мм."},
    };
    EXPECT_EQ(f.Check(kCheckQuiet), expect);
    EXPECT_FLOAT_EQ(f.beams[0].aStart, 250);
    EXPECT_FLOAT_EQ(f.beams[1].aEnd, 370);
    // 120 mm is raised to the slab's 160 mm, which still fits in the 380 mm wall. Edge AB lies
    // along nodes 4 and 5, off the wall, and keeps its 0.
    EXPECT_FLOAT_EQ(f.slabs[0].aCD, 160);
    EXPECT_FLOAT_EQ(f.slabs[0].aAB, 0);
    EXPECT_EQ(f.error, 1);
    // The report mode has no wall lines: none of this is looked at.
    Floor g;
    MasonryFloor(g);
    EXPECT_EQ(g.Check(kCheckReport), std::vector<Msg>{});
}

// The wall line is followed from node 1 and the beams are dropped from node 2 on: beam 2 gets no
// bearing and the excessive 500 mm of beam 3 goes unreported. The slab's bearing is still taken.
TEST(SchemeCheck, ColumnOnTheWallLineStopsTheBeamBearings) {
    Floor f;
    MasonryFloor(f);
    f.nodes[1].columnCount = 1;  // node 2 carries a column
    f.Column(2, 2);
    const auto got = f.Check(kCheckQuiet);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 10071);  // beam 1 bears at node 1, before the column
    EXPECT_EQ(got[1].first, 10072);
    EXPECT_FLOAT_EQ(f.beams[1].aEnd, 0);
    EXPECT_FLOAT_EQ(f.beams[2].aStart, 500);
}

// Walls 1 and 2 cover the same stretch in opposite directions and wall 3 is oblique. The text
// prints a line's end nodes as entered, 2-1, although its list runs 1, 2. The beam lies on both
// walls but is reported for the first one alone.
TEST(SchemeCheck, QuietChecksOfColumnsWallLinesAndBeamsOnWalls) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    f.Node(3, 6, 6).columnCount = 2;
    f.Column(1, 3);
    f.Column(2, 3);
    f.Wall(1, 1, 2);
    f.Wall(2, 2, 1);
    f.Wall(3, 1, 3);
    f.Line(1, 1, 2, {1, 2});
    f.Line(2, 2, 1, {1, 2});
    f.Line(3, 1, 3, {1, 3});
    f.Beam(1, 1, 2);
    f.Record(1, {1, 2});
    const std::vector<Msg> expect = {
        {10027, "ОШИБКА. В узле 3 больше одной колонны."},
        {10037, "ОШИБКА. Стена С1 узлы 1-2 и стена С2 узлы 2-1 совмещены."},
        {10070, "ОШИБКА. Неверно расположена стена С3 узлы 1-3.\n Проверьте координаты узлов."},
        {10040, "Балка Бм1 (узлы 1-2) лежит на стене С1 (узлы 1-2)."},
    };
    EXPECT_EQ(f.Check(kCheckQuiet), expect);
}

// Two nodes of one number next to each other on two wall lines: the stretch between them reads
// the same both ways, so the lines lie together whatever their offsets.
TEST(SchemeCheck, WallLinesOverAStretchOfOneNodeNumberLieTogether) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 3, 0);
    f.Node(2, 3, 0.0f);
    f.Node(4, 6, 0);
    f.Column(1, 1);
    f.Wall(1, 1, 4);
    f.Wall(2, 4, 1);
    f.Line(1, 1, 4, {1, 2, 2, 4}, 0, 380, 0);
    // The list holds nothing but the doubled node, and the 50 mm offset would otherwise set this
    // line apart from the first.
    f.Line(2, 4, 1, {2, 2}, 0, 380, 50);
    std::vector<Msg> got = f.Check(kCheckQuiet);
    ASSERT_FALSE(got.empty());
    // Just the last message is compared, so what the doubled node may give earlier does not
    // matter.
    EXPECT_EQ(got.back(), (Msg{10037, "ОШИБКА. Стена С1 узлы 1-4 и стена С2 узлы 4-1 совмещены."}));
}

TEST(SchemeCheck, WallReferencesAndSizes) {
    Floor f;
    CleanBay(f);
    f.Wall(1, 1, 2);
    // Equal ends and no thickness are two faults of one wall, reported one after the other.
    f.Wall(2, 3, 3, 0);
    EXPECT_EQ(f.Check(kCheckReport),
              (std::vector<Msg>{{10036, "ОШИБКА. Неверно описана стена С2 узлы 3-3."},
                                {10098, "ОШИБКА. Неверна толщина стены С2."}}));
    EXPECT_EQ(f.walls[1].checkMark, 2);
    Floor g;
    CleanBay(g);
    g.Wall(1, 1, 55);
    g.Wall(2, 3, 3, 0);  // not looked at once a wall names a missing node
    EXPECT_EQ(g.Check(kCheckReport), (std::vector<Msg>{{10035,
                                                        "ОШИБКА. При описании стены С1 использован "
                                                        "несуществующий узел 55."}}));
}

// Elements of one mark must be identical: the column differs in Hy, 400 against 500, and the slab
// in thickness, 160 against 180. The later element of the pair is the one marked.
TEST(SchemeCheck, SameMarksOfColumnsAndSlabsMustAgree) {
    Floor f;
    CleanBay(f);
    f.Node(5, 12, 6);
    f.Node(6, 12, 0);
    f.Column(1, 5, 400, 500);  // Км1 again with another Hy
    f.Slab(1, 2, 5, 6, 3, 180);
    const std::vector<Msg> expect = {
        {10100,
         "ОШИБКА. Колонны с одинаковыми именами Км1 (узлы 1 и 5) имеют разные\n "
         "геометрические характеристики."},
        {10102,
         "ОШИБКА. Плиты с одинаковыми именами Пм1 (узлы 1-2-3-4 и 2-5-6-3)\n имеют "
         "разные геометрические характеристики."},
    };
    EXPECT_EQ(f.Check(kCheckReport), expect);
    EXPECT_EQ(f.columns[4].checkMark, 2);
    EXPECT_EQ(f.slabs[1].checkMark, 2);
    EXPECT_EQ(f.error, 1);
}

TEST(SchemeCheck, SameMarksOfBeamRecordsInQuietMode) {
    Floor f;
    f.Node(1, 0, 0);
    // Node 2 carries a column but is left out of the supports of the first record below, which is
    // what 10108 reports.
    f.Node(2, 3, 0).columnCount = 1;
    f.Node(3, 6, 0);
    f.Node(4, 0, 6);
    f.Node(5, 6, 6);
    f.Node(6, 0, 12);
    f.Node(8, 6, 12);
    f.Column(1, 2);
    f.Beam(1, 1, 2);
    f.Beam(1, 2, 3);
    // This 600 mm height differs from the 500 mm of the first record. Its record also has two
    // nodes against three, yet the size difference is the one message given; the third record,
    // equal in size, gets the message about node counts.
    f.Beam(1, 4, 5, 600);
    f.Beam(1, 6, 8);
    f.Record(1, {1, 2, 3}, {1, 3});
    f.Record(1, {4, 5});
    f.Record(1, {6, 8});
    const std::vector<Msg> expect = {
        {10108, "Узел 2 балки Бм1 должен быть опорным. Проверьте."},
        {10101,
         "ОШИБКА. Балки с одинаковыми именами Бм1 (узлы 1-3 и 4-5)\n имеют разные "
         "геометрические характеристики."},
        {10103,
         "Балки с одинаковыми именами Бм1 (узлы 1-3 и 6-8)\n имеют разное количество "
         "узлов. Проверьте \n могут ли они иметь одно имя."},
    };
    EXPECT_EQ(f.Check(kCheckQuiet), expect);
    EXPECT_EQ(f.error, 1);
}

// The first record of a number decides for later ones: the third record asks for kind 0 and is
// turned to 1. Record 2 has another number and is left alone.
TEST(SchemeCheck, BeamKindFollowsTheFirstRecordOfTheNumber) {
    Floor f;
    CleanBay(f);
    f.records[0].beamKind = 1;
    f.Beam(1, 3, 2, 500, 300, 1);
    f.Record(1, {3, 2}).beamKind = 0;
    f.Check(kCheckReport);
    EXPECT_EQ(f.records[2].beamKind, 1);
    EXPECT_EQ(f.records[1].beamKind, 0);
}

// Each pair of equally named nodes is a message, so n nodes give n(n - 1) / 2 of them: 46 nodes
// already make 1035. The x values differ, which keeps coincidence messages out. Index 998 is then
// the last one used, and the column without Hx would have been marked had its check been reached.
TEST(SchemeCheck, StopsAt999Messages) {
    Floor f;
    for (int k = 0; k < kMaxElements; ++k) f.Node(1, static_cast<float>(k), 0);
    f.Column(1, 1, 0);
    f.Check(kCheckReport);
    EXPECT_EQ(f.count, 999);
    EXPECT_EQ(f.ids[998], 10041);
    EXPECT_EQ(f.columns[0].checkMark, 0);  // the column check never ran
}

// With autoArm on, areas left at 0 are filled with minimum values in certain places, while a given
// area is kept. The working depth is the height less the cover: 500 - 20 = 480 for the beam and
// 200 - 20 = 180 for the slab.
TEST(SchemeCheck, MinimumAreasWithAutoArm) {
    Floor f;
    CleanBay(f);
    f.records[0].cover1 = 20;
    f.recordNodes[0] = {1, 2};
    f.records[0].supportCount = 2;
    f.recordSpans[0][0].as2[2] = 1.5f;  // given: kept
    f.slabs[0].h = 200;
    f.in.head.slabCover1 = 20;
    f.in.autoArm = true;
    EXPECT_EQ(f.Check(kCheckQuiet), std::vector<Msg>{});
    const PROLET& span = f.recordSpans[0][0];
    EXPECT_NEAR(span.as2[0], 0.72f, 1e-6);  // 0.0005 × 300 × 480 × 0.01
    EXPECT_NEAR(span.as1[1], 0.72f, 1e-6);
    EXPECT_FLOAT_EQ(span.as2[2], 1.5f);
    // Not every empty place is filled: this one, like the two slab areas at the end, stays 0.
    EXPECT_FLOAT_EQ(span.as1[0], 0);
    const PLITAAREAS& a = f.slabs[0].areas;
    EXPECT_NEAR(a.asxTop[3], 0.54f, 1e-6);  // 0.0005 × 6 × 180
    EXPECT_NEAR(a.asyTop[0], 0.54f, 1e-6);
    EXPECT_NEAR(a.asxBottomField, 0.54f, 1e-6);
    EXPECT_FLOAT_EQ(a.asxBottom[0], 0);
    EXPECT_FLOAT_EQ(a.asxTopField, 0);
}

// The message list of a floor, for the checks called one by one.
CheckMessages MessagesOf(Floor& f) {
    // The list points into the floor's own arrays, so the floor must outlive it. It starts at 0
    // and would overwrite messages already there.
    return {f.ids.data(), reinterpret_cast<char(*)[kMsgTextSize]>(f.texts.data()), 0};
}

// A hole of 100 x 100 mm in slab 1 at (cx, cy) from its corner.
DIRA SmallHole(float cx, float cy) {
    // The diameter stays 0, so this is a rectangle whose near corner is at (cx, cy).
    DIRA hole{};
    hole.slab = 1;
    hole.cx = cx;
    hole.cy = cy;
    hole.dx = 100;
    hole.dy = 100;
    return hole;
}

// The clear span is returned in metres as its upper left corner p1 and lower right corner p2. Here
// e moves both side beams towards +X, whichever way they were drawn: the left one reaches further
// into the slab, the right one less. The 300 mm beams along the top and bottom take 150 mm each.
TEST(SchemeCheck, HoleSpanNarrowedByTheMembersOnTheEdges) {
    Floor f;
    CleanBay(f);
    BALKA& left = f.Beam(3, 4, 1, 500, 300, 1);  // upward along the left edge
    left.e = 50;
    f.Beam(4, 2, 3, 500, 200, 1).e = 50;  // downward along the right edge
    f.Wall(1, 4, 1, 400);                 // a second member on the left edge is not used
    // Taken after the last element was added, since the pointers inside would not survive another
    // push_back.
    SchemeInput& in = f.Input();
    float p1[2], p2[2];
    std::int32_t error = 0;
    CheckMessages m = MessagesOf(f);
    // A hole starting at 200 mm just touches the beam's face and is accepted; at 150 mm, below, it
    // cuts 50 mm into the beam.
    DIRA hole = SmallHole(200, 1000);
    EXPECT_EQ(CheckDiraSpans(in, f.slabs[0], hole, p1, p2, m, &error), 0);
    EXPECT_FLOAT_EQ(p1[0], 0.2f);       // (150 + 50) / 1000
    EXPECT_FLOAT_EQ(p2[0], 6 - 0.05f);  // (100 − 50) / 1000
    EXPECT_FLOAT_EQ(p1[1], 6 - 0.15f);
    EXPECT_FLOAT_EQ(p2[1], 0.15f);
    hole.cx = 150;
    // Reset so that the 1 below can come from the second call alone. The first call left no
    // message, so the text is expected in slot 0.
    error = 0;
    EXPECT_EQ(CheckDiraSpans(in, f.slabs[0], hole, p1, p2, m, &error), 1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(Cp1251ToUtf8(f.texts[0]),
              "ОШИБКА. Отверстие выходит за пределы плиты Пм1 (в свету) между узлами 4 и 1.");
}

}  // namespace

namespace {

// Of the members with an end at a slab's corners, the first in the floor's order narrows each
// edge, whichever corner it ends at; beams come before walls.
TEST(SchemeCheck, HoleSpanTakesTheFirstMemberOfTheEdgeWhicheverCornerItEndsAt) {
    Floor f;
    CleanBay(f);
    // Nodes 5 to 8 extend the slab's side edges by 6 m up and down, so the members added on them
    // meet the slab at a single corner.
    f.Node(5, 6, -6);
    f.Node(6, 6, 12);
    f.Node(7, 0, 12);
    f.Node(8, 0, -6);
    f.Beam(3, 3, 5, 500, 200, 1);       // right edge, from corner C: first on that edge
    f.Beam(4, 6, 2, 500, 400, 1);       // right edge, to corner B: later
    f.Wall(1, 4, 8, 500).vertical = 1;  // left edge at corner D: a wall, after every beam
    f.Beam(5, 1, 7, 500, 300, 1);       // left edge at corner A
    SchemeInput& in = f.Input();
    float p1[2], p2[2];
    std::int32_t error = 0;
    CheckMessages m = MessagesOf(f);
    const DIRA hole = SmallHole(1000, 1000);
    EXPECT_EQ(CheckDiraSpans(in, f.slabs[0], hole, p1, p2, m, &error), 0);
    // Half of 200 mm is 0.1 m; the beam at B would have given 0.2.
    EXPECT_FLOAT_EQ(p2[0], 6 - 0.1f);  // the 200 mm beam at C, not the 400 mm one at B
    // Half of 300 mm is 0.15 m, where the wall would have given 0.25. The wall was added before
    // this beam, but beams are searched first.
    EXPECT_FLOAT_EQ(p1[0], 0.15f);     // the 300 mm beam at A, not the 500 mm wall at D
    EXPECT_FLOAT_EQ(p1[1], 6 - 0.15f);
    EXPECT_FLOAT_EQ(p2[1], 0.15f);
    EXPECT_EQ(error, 0);
}

// A floor at the limits: 500 nodes with their columns, 475 beams, 456 slabs each with a hole.
TEST(SchemeCheck, LargeCleanFloorGivesNothing) {
    Floor f;
    const int nx = 20, ny = 25;
    // Numbers run along the rows from 1: id(0, 0) is 1 and id(19, 24) is 24 * 20 + 20 = 500.
    auto id = [&](int i, int j) { return j * nx + i + 1; };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            f.Node(id(i, j), 6.0f * i, 6.0f * j).columnCount = 1;
            f.Column(id(i, j), id(i, j));
        }
    }
    int beam = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            ++beam;
            f.Beam(beam, id(i, j), id(i + 1, j));
            // The casts are required: a braced list does not accept an int variable narrowed to
            // uint16_t.
            f.Record(beam, {static_cast<std::uint16_t>(id(i, j)),
                            static_cast<std::uint16_t>(id(i + 1, j))});
        }
    }
    int slab = 0;
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            ++slab;
            // Row j + 1 lies above row j, so this is clockwise from the upper left; the first slab
            // gets 21, 22, 2, 1. The running mark keeps slabs from being compared as equals.
            f.Slab(slab, id(i, j + 1), id(i + 1, j + 1), id(i + 1, j), id(i, j));
            f.Hole(slab, 2000, 2000, 0, 500, 500);
        }
    }
    EXPECT_EQ(f.Check(kCheckQuiet), std::vector<Msg>{});
    // The same floor again, with whatever the quiet run left in its elements.
    EXPECT_EQ(f.Check(kCheckReport), std::vector<Msg>{});
}

}  // namespace

namespace {

// The wall is the floor's only support, and no beam or record exists, so the slab bearing must not
// depend on there being any.
TEST(SchemeCheck, SlabOnMasonryWithoutBeamsGetsItsBearing) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 0);
    f.Node(3, 6, 6);
    f.Node(4, 0, 6);
    f.Wall(1, 1, 2, 250, 1);
    f.Line(1, 1, 2, {1, 2}, 1, 250);
    f.Slab(1, 4, 3, 2, 1, 200);
    const std::vector<Msg> expect = {
        {10072,
         "В описании плиты Пм1 не указана глубина опирания на кирпичную стену С1.\n В "
         "расчете будет принята величина a=200 мм."}};
    EXPECT_EQ(f.Check(kCheckQuiet), expect);
    EXPECT_FLOAT_EQ(f.slabs[0].aCD, 200);  // 120, raised to h, within the thickness
}

}  // namespace

namespace {

// No second wall is needed for this message: direction is checked for a line by itself, not just
// when lines are compared in pairs.
TEST(SchemeCheck, ASingleObliqueWallLineIsReported) {
    Floor f;
    f.Node(1, 0, 0);
    f.Node(2, 6, 6);
    f.Wall(4, 1, 2);
    f.Line(4, 1, 2, {1, 2});
    const std::vector<Msg> expect = {
        {10070, "ОШИБКА. Неверно расположена стена С4 узлы 1-2.\n Проверьте координаты узлов."}};
    EXPECT_EQ(f.Check(kCheckQuiet), expect);
}

}  // namespace
