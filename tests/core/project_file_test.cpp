// The project file: the bytes written, reading them back, older layouts and damaged files.
#include "records/project_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/filework.h"
#include "platform/cp1251.h"
#include "platform/testing/scripted_ui.h"
#include "records/project.h"
#include "tests/support/packed_value.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Builds a project file from the layout rules, field by field.
class FileBuilder {
public:
    Bytes bytes;
    std::map<std::string, std::size_t> at;  // positions of marked fields

    // Notes where the next byte will go, so call it just before writing the field. A repeated name
    // overwrites the earlier position, so with several groups the marks point into the last one.
    void Mark(const std::string& name) { at[name] = bytes.size(); }
    // A null pointer with n = 0 adds nothing; BuildFile relies on this for groups without text or
    // numbers.
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void U8(std::uint8_t v) { bytes.push_back(v); }
    // Low byte first, whatever the machine: 302 is 0x012E and goes out as 2E 01.
    void U16(std::uint16_t v) { U8(v & 0xFF), U8(v >> 8); }
    // The value becomes unsigned before it is split, so a negative one keeps its bit pattern: -1
    // gives four FF bytes.
    void I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        U16(u & 0xFFFF), U16(u >> 16);
    }
    // One length byte and then the characters, with no terminator. An empty string is a single 0
    // byte.
    void Str8(const char* s) {
        U8(static_cast<std::uint8_t>(std::strlen(s)));
        Raw(s, std::strlen(s));
    }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// The defaults describe the layout that WriteProject produces. Tests change the version or shorten
// the header to get older files; 1234 leaves out the last 48 of the 1282 header bytes.
struct Layout {
    std::int32_t version = 302;
    std::uint16_t headerBytes = 1282;
    bool withTail = true;
};

// The rules of the file layout applied to a document with one or more groups.
Bytes BuildFile(DESIGN& doc, const Layout& l, std::map<std::string, std::size_t>* marks = nullptr) {
    // The bytes are put together here without calling the program's writer, so comparing the two
    // catches a change in either.
    FileBuilder b;
    // Five bytes without a terminator. The version therefore sits at byte 5, the length of text 1
    // at byte 9 and its first character at byte 10, positions that the tests below use as plain
    // numbers.
    b.Raw("**DES", 5);
    b.I32(l.version);
    b.Str8(doc.text1);
    b.Str8(doc.text2);
    b.Str8(doc.text3);
    b.Str8(doc.text4);
    // Version 300 still has four texts; the fifth comes with 301.
    if (l.version > 300) b.Str8(doc.text5);
    b.Mark("groupCount");
    b.U16(doc.groupCount);
    for (int gi = 0; gi < doc.groupCount; ++gi) {
        GROUP& g = doc.groups[gi];
        const INPUTHEAD& h = g.input.head;
        b.Str8(g.name);
        b.Mark("headerSize");
        b.U16(l.headerBytes);
        // Works on a copy, so that the document's own tail flag stays as it was. The flag is set
        // in each group here, which equals a written file only for a single group: WriteProject
        // flags just the last one.
        INPUTHEAD head = h;
        head.tailFlag = l.withTail ? 1 : 0;
        b.Mark("header");
        b.Raw(&head, l.headerBytes);
        if (l.version >= 300) {
            b.Mark("nodes");
            // From version 300 each table starts with its row size, while the number of rows comes
            // from the header. A table with no rows still has its size word.
            b.U16(34), b.Raw(g.input.uzel, 34 * h.nodeRows);
            b.Mark("columns");
            b.U16(40), b.Raw(g.input.kolon, 40 * h.columnRows);
            b.U16(90), b.Raw(g.input.balka, 90 * h.beamRows);
            b.U16(56), b.Raw(g.input.stena, 56 * h.wallRows);
            b.U16(100), b.Raw(g.input.plita, 100 * h.slabRows);
            b.U16(38), b.Raw(g.input.dira, 38 * h.holeRows);
            b.Mark("genCounts");
            b.U16(6), b.Raw(&g.input.beamGenCount, 6);
            b.U16(150), b.Raw(g.input.plitaArm, 150 * g.input.slabGenCount);
        } else {
            // Before version 300 there are no size words and the rows are shorter: 22 bytes of a
            // node's 34, 24 of a column's 40. Fields past the cut are not in the file.
            for (int i = 0; i < h.nodeRows; ++i) b.Raw(&g.input.uzel[i], 22);
            for (int i = 0; i < h.columnRows; ++i) b.Raw(&g.input.kolon[i], 24);
            for (int i = 0; i < h.beamRows; ++i) b.Raw(&g.input.balka[i], 32);
            for (int i = 0; i < h.wallRows; ++i) b.Raw(&g.input.stena[i], 26);
            for (int i = 0; i < h.slabRows; ++i) b.Raw(&g.input.plita[i], 22);
            // The older layout has 80 more bytes for each slab row, placed after the whole slab
            // table and before the holes. Leaving them out would shift everything behind.
            for (int i = 0; i < h.slabRows; ++i) b.Zeros(80);
            for (int i = 0; i < h.holeRows; ++i) b.Raw(&g.input.dira[i], 26);
            b.Raw(&g.input.beamGenCount, 6);
            for (int i = 0; i < g.input.slabGenCount; ++i) b.Raw(&g.input.plitaArm[i], 86);
        }
        const OSI& o = g.osi;
        b.Mark("osi");
        // The fixed 28 bytes at the start of OSI hold the counts that size the arrays after it.
        // Steps and repeats are counted by axis groups, coordinates and names by axes, with 4
        // bytes for a coordinate and 16 for a name.
        b.U16(28), b.Raw(&o, 28);
        b.Raw(o.hSteps, 4 * o.hGroupCount), b.Raw(o.hRepeats, 4 * o.hGroupCount);
        b.Raw(o.vSteps, 4 * o.vGroupCount), b.Raw(o.vRepeats, 4 * o.vGroupCount);
        if (o.hCount) b.Raw(o.hCoords, 4 * o.hCount), b.Raw(o.hNames, 16 * o.hCount);
        if (o.vCount) b.Raw(o.vCoords, 4 * o.vCount), b.Raw(o.vNames, 16 * o.vCount);
        b.U16(g.numberCount), b.Raw(g.numbers, 2 * g.numberCount);
        // A group without text is written as length 0, the same as one with an empty text.
        const std::size_t textLength = g.text ? std::strlen(g.text) : 0;
        b.U16(static_cast<std::uint16_t>(textLength)), b.Raw(g.text, textLength);
        b.Mark("beamSize");
        b.U16(432);
        for (int i = 0; i < g.input.beamGenCount; ++i) {
            const BALKAARM& r = g.balkaArm[i];
            b.Mark("beam" + std::to_string(i));
            b.Raw(&r, 432);
            // The node count also sizes the support list and the spans; the support count just
            // decides whether they are there. Beam 1 of the test floor has 2 nodes and 2 supports:
            // 432 + 4 + 4 + 324 = 764 bytes. Beam 2 has no supports: 432 + 4 = 436.
            if (r.nodeCount) b.Raw(r.nodeList, 2 * r.nodeCount);
            if (r.supportCount) b.Raw(r.supportList, 2 * r.nodeCount);
            if (r.supportCount) b.Raw(r.spans, 162 * r.nodeCount);
        }
        // Versions before 300 have no column records at all.
        if (l.version >= 300) {
            b.U16(420);
            for (int i = 0; i < h.columnCount; ++i) {
                const KOLONARM& r = g.kolonArm[i];
                b.Mark("column" + std::to_string(i));
                b.Raw(&r, 420);
                // The segment row size is repeated for each column that has segments and is left
                // out for one that has none.
                if (r.segmentCount) b.U16(48), b.Raw(r.segments, 48 * r.segmentCount);
            }
        }
    }
    // The tail is 16 bytes: its own position in the file, then the total number of cut sections,
    // the number at a given Y and the number at a given X. The cut-section records would follow.
    if (l.withTail) {
        b.Mark("tail");
        const auto pos = static_cast<std::int32_t>(b.bytes.size());
        b.I32(pos), b.I32(0), b.I32(0), b.I32(0);
    }
    if (marks) *marks = b.at;
    return b.bytes;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The names in a folder, sorted.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before tests compare them with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Overwrites sizeof(T) bytes in place, so callers name T to match the field's width. It copies
// bytes because fields may lie at odd positions, such as the version at byte 5. The range must
// already lie inside b, as nothing is checked.
template <class T>
void Poke(Bytes& b, std::size_t pos, T v) {
    std::memcpy(b.data() + pos, &v, sizeof(T));
}

// A beam record as the reader leaves it: classes in range and derived data refreshed.
void FinishBeam(BALKAARM& r, const INPUTHEAD& h) {
    // The round-trip tests compare beam records byte by byte. The classes and derived data must
    // therefore already have the values that the reader would give them, or its repair would show
    // up as a difference.
    r.cover1 = 20.0f, r.cover2 = 25.0f, r.cover3 = 30.0f;
    NormaliseArmClasses(r);
    RefreshArmData(r, h.beamDiameters);
}

// A floor with every kind of element, axes, texts and reinforcement records in group 1.
void MakeFloor(DESIGN& doc) {
    // Starts from zeros, so a field not set below is 0 in both the file and the comparison.
    std::unique_ptr<INPUTBLOCK> in(new INPUTBLOCK{});
    INPUTHEAD& h = in->head;
    h.concreteClass = 5;
    h.slabClass1 = 3, h.slabClass2 = 1;
    h.slabLengthLimit = 4.5f, h.slabCover1 = 15.0f, h.slabCover2 = 10.0f;
    h.slabStandard1 = 1, h.slabStandard2 = 1;
    h.nodeRows = 4, h.columnRows = 2, h.beamRows = 2, h.wallRows = 1, h.slabRows = 1;
    h.holeRows = 1;
    h.nodeCount = 4, h.columnCount = 2, h.holeCount = 1;
    // Each array turns into a pointer to its first row in the loop list, so the assignments land
    // in the header itself and not in copies.
    for (auto* table : {h.slabDiameters, h.beamDiameters, h.columnDiameters}) {
        table[2][2] = 1, table[2][5] = 1, table[0][0] = 1;
    }
    h.classTableMode[2] = 1;
    h.concreteKind = 1;
    h.beamOption = 1;
    // A 6 m square bay: nodes 1 and 2 on top, 3 and 4 below.
    const float xy[4][2] = {{0.f, 6.f}, {6.f, 6.f}, {6.f, 0.f}, {0.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        in->uzel[i].number = static_cast<std::int16_t>(i + 1);
        in->uzel[i].x = xy[i][0];
        in->uzel[i].y = xy[i][1];
    }
    for (int i = 0; i < 2; ++i) {
        in->kolon[i] = KOLON{
            0, 0, 1, static_cast<std::int16_t>(i + 1), 400.f, 400.f, 0.f, 0.f, 3.3f, {}, 0, {}};
    }
    in->balka[0].number = 1, in->balka[0].startNode = 1, in->balka[0].endNode = 2;
    in->balka[1].number = 2, in->balka[1].startNode = 2, in->balka[1].endNode = 3;
    for (int i = 0; i < 2; ++i) in->balka[i].h = 600.f, in->balka[i].b = 300.f;
    in->balka[1].aEnd = 250.f;  // beam 2 bears on the masonry wall at node 3
    in->stena[0].number = 1, in->stena[0].startNode = 4, in->stena[0].endNode = 3;
    in->stena[0].h = 380.f, in->stena[0].material = 1;
    in->plita[0].number = 1, in->plita[0].h = 200.f;
    in->plita[0].A = 1, in->plita[0].B = 2, in->plita[0].C = 3, in->plita[0].D = 4;
    in->plita[0].aAB = in->plita[0].aBC = in->plita[0].aCD = in->plita[0].aDA = 120.f;
    in->dira[0].slab = 1, in->dira[0].cx = 1000.f, in->dira[0].cy = 1000.f;
    in->dira[0].dx = 500.f, in->dira[0].dy = 700.f;
    in->beamGenCount = 2, in->wallGenCount = 1, in->slabGenCount = 1;
    in->plitaArm[0].number = 1, in->plitaArm[0].areas.asxBottomField = 3.93f;
    const std::int16_t numbers[2] = {4, 9};
    doc.AddGroup(*in, 0, Utf8ToCp1251("Примечание").c_str(), 2, numbers);
    std::strcpy(doc.groups[0].name, "Gr1");

    // StoreBalkaArm is given a pointer and no length, so the table has the full kMaxElements
    // records although two are used.
    std::unique_ptr<BALKAARM[]> arm(new BALKAARM[kMaxElements]{});
    arm[0].beamNumber = 1, arm[0].nodeCount = 2, arm[0].supportCount = 2;
    arm[0].longClass = 3, arm[0].transClass = 1, arm[0].longStandard = 1;
    arm[0].transStandard = 1, arm[0].segments = 3;
    // The counts above must be set first: the call receives nothing but the document and the
    // record, so the list sizes have to come from there.
    AllocBalkaArmLists(doc, arm[0]);
    for (int i = 0; i < 2; ++i) {
        arm[0].nodeList[i] = arm[0].supportList[i] = static_cast<std::uint16_t>(i + 1);
        arm[0].spans[i].startNode = static_cast<std::int16_t>(i + 1);
        arm[0].spans[i].as1[0] = 2.26f, arm[0].spans[i].asw1[9] = 0.5f;
    }
    // Nodes but no supports: the file then holds the node list and neither the support list nor
    // the spans.
    arm[1].beamNumber = 2, arm[1].nodeCount = 2, arm[1].supportCount = 0;
    arm[1].longClass = 5, arm[1].transClass = 7, arm[1].longStandard = 1;
    arm[1].transStandard = 1;
    AllocBalkaArmLists(doc, arm[1]);
    arm[1].nodeList[0] = 2, arm[1].nodeList[1] = 3;
    FinishBeam(arm[0], h);
    FinishBeam(arm[1], h);
    // The order matters: the lists can be given back only after the records have been stored.
    // Tests go on reading the lists of the stored records after this free, so those must have
    // lists of their own.
    doc.StoreBalkaArm(1, *in, arm.get());
    FreeBalkaArmLists(doc, in.get(), arm.get());

    std::unique_ptr<KOLONARM[]> col(new KOLONARM[kMaxElements]{});
    for (int i = 0; i < 2; ++i) {
        col[i].columnNumber = 1, col[i].longClass = 3, col[i].transClass = 1;
        col[i].longStandard = 1, col[i].transStandard = 1;
        NormaliseArmClasses(col[i]);
        RefreshArmData(col[i], h.columnDiameters);
    }
    col[0].segmentCount = 3;
    // The segments get 1, 2 and 3, so a later check of segment 3 shows whether the reader was
    // still in step by then.
    for (int s = 0; s < 3; ++s) col[0].segments[s].as1 = 1.0f + static_cast<float>(s);
    col[1].segmentCount = 2;  // two rows written and read back as they are
    col[1].segments[1].length = 2.8f;
    doc.StoreKolonArm(1, *in, col.get());

    std::unique_ptr<OSI> o(new OSI{});
    o->hCount = 2, o->vCount = 3, o->hNaming = 0, o->vNaming = 1;
    o->vOrigin = 0.f, o->hOrigin = 1.5f;
    o->hGroupCount = 1, o->vGroupCount = 1;
    o->hSteps[0] = 6.f, o->hRepeats[0] = 1.f, o->vSteps[0] = 6.f, o->vRepeats[0] = 2.f;
    o->hCoords[0] = 1.5f, o->hCoords[1] = 7.5f;
    std::strcpy(o->hNames[0], "A"), std::strcpy(o->hNames[1], "B");
    for (int i = 0; i < 3; ++i) {
        // Axes at 0, 6 and 12 named 1, 2 and 3. The zeroed name arrays supply the terminators.
        o->vCoords[i] = 6.f * static_cast<float>(i);
        o->vNames[i][0] = static_cast<char>('1' + i);
    }
    doc.StoreOsi(1, *o);
    doc.SetText1(Utf8ToCp1251("Жилой дом").c_str());
    doc.SetText2("Floor 2");
    doc.SetText3("");
    doc.SetText4("ZD-14");
    doc.SetText5("KZh");
}

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs that go on at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("zem_project_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "floor.PPR").string();
        // Points the result files at this folder, since reading a project of another version
        // deletes floor.F95 and floor.P95.
        std::snprintf(gResultPath, sizeof(gResultPath), "%s", (dir / "floor.F95").string().c_str());
        // The cut-section tables are reached through global pointers that outlive a test. They are
        // aimed at the fixture's arrays, the counts are cleared of what the last test left, and
        // TearDown nulls the pointers before the arrays go.
        gRazrezAtY = atY;
        gRazrezAtX = atX;
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
        gPrjTailPos = 0;
        MakeFloor(doc);
    }
    void TearDown() override {
        doc.Clear();
        gRazrezAtY = gRazrezAtX = nullptr;
        fs::remove_all(dir);
    }

    ScriptedUi ui;
    DESIGN doc;
    fs::path dir;
    std::string path;
    RAZREZ atY[kMaxRazrez] = {};
    RAZREZ atX[kMaxRazrez] = {};

    // Two cuts at a given Y and one at a given X.
    void SetThreeCutSections() {
        atY[0] = RAZREZ{1, 2.5f, 0.f, 12.f};
        atY[1] = RAZREZ{2, 4.5f, 0.f, 6.f};
        atX[0] = RAZREZ{3, 6.f, 1.5f, 7.5f};
        // The total must equal the sum of the other two counts, here 2 + 1 = 3; the reader refuses
        // a tail whose counts do not add up.
        gRazrezAtYCount = 2, gRazrezAtXCount = 1, gRazrezTotal = 3;
    }
};

TEST_F(ProjectFileTest, WritesTheBytesTheLayoutGives) {
    const Bytes expected = BuildFile(doc, Layout{});
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const Bytes written = ReadAll(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
    // A few fields by hand: magic, version 302, the length of text 1, the header size word.
    EXPECT_EQ(std::string(written.begin(), written.begin() + 5), "**DES");
    EXPECT_EQ(written[5], 0x2E);
    EXPECT_EQ(written[6], 0x01);
    EXPECT_EQ(written[9], 9);  // "Жилой дом" is 9 bytes in CP1251
    // Builds the file a second time just for the field positions.
    std::map<std::string, std::size_t> at;
    BuildFile(doc, Layout{}, &at);
    // 1282 is 0x0502, stored low byte first.
    EXPECT_EQ(written[at["headerSize"]], 0x02);
    EXPECT_EQ(written[at["headerSize"] + 1], 0x05);
    EXPECT_EQ(written[at["header"] + 30], 1);  // tail flag
    std::int32_t tailPos = 0;
    std::memcpy(&tailPos, written.data() + at["tail"], 4);
    // The first tail word is the tail's own position: with no cut sections, 16 bytes before the
    // end. The writer leaves the same number in gPrjTailPos for WriteProjectTrailer.
    EXPECT_EQ(tailPos, static_cast<std::int32_t>(written.size() - 16));
    EXPECT_EQ(gPrjTailPos, tailPos);
    EXPECT_EQ(doc.modified, 0);
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"floor.PPR"});  // no temporary file left
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectFileTest, AGroupWithNothingInItWritesOnlyItsSizeWords) {
    DESIGN empty;
    std::unique_ptr<INPUTBLOCK> in(new INPUTBLOCK{});
    // No rows, text or numbers, and a null pointer for the numbers. The sum below comes to 1377
    // bytes.
    empty.AddGroup(*in, 0, "", 0, nullptr);
    ASSERT_EQ(empty.WriteProject(path.c_str()), 0);
    const Bytes written = ReadAll(path);
    // Head 5+4+5×1+2, name 1, header 2+1282, six size words, counts 2+6, 150, 28+28, n, text,
    // 432, 420, tail 16.
    EXPECT_EQ(written.size(), 16u + 1 + 1284 + 12 + 8 + 2 + 30 + 2 + 2 + 2 + 2 + 16);
    EXPECT_TRUE(written == BuildFile(empty, Layout{}));
    empty.Clear();
}

TEST_F(ProjectFileTest, ReadsBackEveryField) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    DESIGN back;
    // Cleared after the save, so that the value checked near the end can only have come from the
    // read.
    gPrjTailPos = 0;
    const int result = back.ReadProject(path.c_str());
    // Prints the design input's messages before the ASSERT below can end the test, so a failed
    // read shows its reason.
    for (int i = 0; i < back.groups[0].desInput.msgCount; ++i) {
        ADD_FAILURE() << Cp1251ToUtf8(back.groups[0].desInput.msgTexts[i]);
    }
    ASSERT_EQ(result, kProjectReadOk);
    EXPECT_EQ(back.modified, 0);
    EXPECT_STREQ(back.text1, doc.text1);
    EXPECT_STREQ(back.text2, "Floor 2");
    EXPECT_STREQ(back.text3, "");
    EXPECT_STREQ(back.text4, "ZD-14");
    EXPECT_STREQ(back.text5, "KZh");
    ASSERT_EQ(back.groupCount, 1);
    EXPECT_EQ(back.groupCapacity, 1);
    const GROUP& a = doc.groups[0];
    const GROUP& b = back.groups[0];
    EXPECT_STREQ(b.name, "Gr1");
    // The design input is rebuilt on reading: it sets the working counts after splitting.
    EXPECT_EQ(b.input.head.beamCount, 2);
    EXPECT_EQ(b.input.head.wallCount, 1);
    EXPECT_EQ(b.input.head.slabCount, 1);
    ASSERT_NE(b.desInput.uzel, nullptr);
    EXPECT_EQ(FieldValue(b.desInput.uzel[2].x), 6.0f);
    ASSERT_NE(b.desInput.plita, nullptr);
    EXPECT_FLOAT_EQ(b.desInput.plita[0].areas.asxBottomField, 3.93f);
    EXPECT_EQ(b.stenaLines[0].nodeCount, 2);
    // The reader fills these three working counts when it rebuilds the design input, but the
    // source floor never had them. They are set by hand so that the whole block can be compared.
    INPUTHEAD& ah = doc.groups[0].input.head;
    ah.beamCount = 2, ah.wallCount = 1, ah.slabCount = 1;
    EXPECT_EQ(std::memcmp(&a.input, &b.input, sizeof(INPUTBLOCK)), 0);
    EXPECT_EQ(std::memcmp(&a.osi, &b.osi, sizeof(OSI)), 0);
    ASSERT_EQ(b.numberCount, 2);
    EXPECT_EQ(b.numbers[1], 9);
    EXPECT_STREQ(b.text, a.text);
    for (int i = 0; i < 2; ++i) {
        // Compares just the part of the record that goes into the file: the list pointers differ
        // between two documents, and the lists are compared on their own below.
        EXPECT_EQ(std::memcmp(&a.balkaArm[i], &b.balkaArm[i], kBalkaArmFileBytes), 0) << i;
        const int n = a.balkaArm[i].nodeCount;
        ASSERT_NE(b.balkaArm[i].nodeList, nullptr);
        EXPECT_EQ(std::memcmp(a.balkaArm[i].nodeList, b.balkaArm[i].nodeList, 2 * n), 0);
    }
    EXPECT_EQ(std::memcmp(a.balkaArm[0].supportList, b.balkaArm[0].supportList, 4), 0);
    EXPECT_EQ(b.balkaArm[0].supportList[1], 2);
    EXPECT_EQ(std::memcmp(a.balkaArm[0].spans, b.balkaArm[0].spans, 2 * sizeof(PROLET)), 0);
    EXPECT_EQ(b.balkaArm[1].spans[0].startNode, 0);  // no supports: no span rows in the file
    EXPECT_EQ(b.balkaArm[2].nodeList, nullptr);
    // MakeFloor fills the segments without allocating anything, so they lie within the record and
    // the whole struct can be compared.
    EXPECT_EQ(std::memcmp(&a.kolonArm[0], &b.kolonArm[0], sizeof(KOLONARM)), 0);
    EXPECT_EQ(std::memcmp(&a.kolonArm[1], &b.kolonArm[1], sizeof(KOLONARM)), 0);
    EXPECT_EQ(b.stenaLineCount, 1);
    EXPECT_NE(b.stenaLines, nullptr);
    EXPECT_EQ(gPrjTailPos, static_cast<std::int32_t>(fs::file_size(path) - 16));
    EXPECT_TRUE(ui.boxes.empty());
    // Closing the project gives back every block the read took, the design input's included.
    back.Clear();
    EXPECT_EQ(back.first, nullptr);
}

TEST_F(ProjectFileTest, TrailerRewritesOnlyTheTailAndIsReadBack) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const Bytes before = ReadAll(path);
    const std::int32_t tailPos = gPrjTailPos;
    SetThreeCutSections();
    // Uses the tail position left by the save and puts it back to 0 on success, which marks that
    // nothing is pending.
    ASSERT_EQ(WriteProjectTrailer(path.c_str()), 0);
    EXPECT_EQ(gPrjTailPos, 0);
    const Bytes after = ReadAll(path);
    // The 16-byte tail head is already in the file, so the file grows by the records alone: 3 × 16
    // = 48 bytes.
    ASSERT_EQ(after.size(), before.size() + 48);
    // All but the last 12 bytes of the old file must be unchanged. Those 12 are the three counts;
    // the position word before them stays.
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 12, after.begin()));
    std::int32_t head[4];
    std::memcpy(head, after.data() + tailPos, 16);
    EXPECT_EQ(head[0], tailPos);
    EXPECT_EQ(head[1], 3);
    EXPECT_EQ(head[2], 2);
    EXPECT_EQ(head[3], 1);
    // The records at a given Y come first, two of them in 32 bytes behind the 16-byte head, so the
    // one at a given X starts at 16 + 32 = 48.
    EXPECT_EQ(std::memcmp(after.data() + tailPos + 16, atY, 32), 0);
    EXPECT_EQ(std::memcmp(after.data() + tailPos + 48, atX, 16), 0);
    // Nothing pending: a second call leaves the file alone.
    atY[0].number = 99;
    ASSERT_EQ(WriteProjectTrailer(path.c_str()), 0);
    EXPECT_TRUE(ReadAll(path) == after);

    // Empties the tables, so that the values checked below must come from the file.
    std::memset(atY, 0, sizeof(atY));
    std::memset(atX, 0, sizeof(atX));
    gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    EXPECT_EQ(gRazrezAtYCount, 2);
    EXPECT_EQ(gRazrezAtXCount, 1);
    EXPECT_EQ(gRazrezTotal, 3);
    EXPECT_EQ(atY[1].coord, 4.5f);
    EXPECT_EQ(atX[0].end, 7.5f);
    // Reading sets the position again, so a loaded project can have its tail rewritten without a
    // full save first.
    EXPECT_EQ(gPrjTailPos, tailPos);
    back.Clear();
}

TEST_F(ProjectFileTest, TrailerOnAMissingFileReportsAndKeepsThePosition) {
    SetThreeCutSections();
    // A nonzero position makes the trailer count as pending; with 0 the call would return without
    // touching the file.
    gPrjTailPos = 100;
    EXPECT_EQ(WriteProjectTrailer((dir / "gone.PPR").string().c_str()), 1);
    // The position survives the failure, so the trailer stays pending.
    EXPECT_EQ(gPrjTailPos, 100);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("Ошибка записи")), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "gone.PPR"));
}

// A tail that cannot be written whole (the file may not grow past its size plus 20 bytes) is
// reported, and the file still opens: its counts still describe the records it holds.
TEST_F(ProjectFileTest, AFailedTrailerWriteLeavesTheFileReadable) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const Bytes before = ReadAll(path);
    const std::int32_t tailPos = gPrjTailPos;
    SetThreeCutSections();
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The three records need 48 bytes past the old end, and 20 are allowed, so the write stops
    // partway through them.
    small.rlim_cur = before.size() + 20;
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = WriteProjectTrailer(path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("Ошибка записи")), std::string::npos);
    EXPECT_EQ(gPrjTailPos, tailPos);
    const Bytes after = ReadAll(path);
    // The old bytes are intact right through the counts, so the records have to be written before
    // the counts that announce them. Some record bytes may lie behind, but a reader that sees zero
    // counts takes none of them.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));  // counts still 0

    ui.boxes.clear();
    DESIGN back;
    EXPECT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(gRazrezAtYCount, 0);
    EXPECT_EQ(gRazrezAtXCount, 0);
    back.Clear();
}

TEST_F(ProjectFileTest, Version301IsReadAndDropsTheOldResults) {
    Bytes file = BuildFile(doc, Layout{301});
    WriteAll(path, file);
    WriteAll((dir / "floor.F95").string(), {1});
    WriteAll((dir / "floor.P95").string(), {1});
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    // A file of another version leaves the document marked as changed, although no field was
    // edited.
    EXPECT_EQ(back.modified, 1);
    EXPECT_STREQ(back.text5, "KZh");
    EXPECT_FALSE(fs::exists(dir / "floor.F95"));
    EXPECT_FALSE(fs::exists(dir / "floor.P95"));
    INPUTHEAD& h = doc.groups[0].input.head;
    h.tailFlag = 1;  // the file carries the flag that tells of its tail
    h.beamCount = 2, h.wallCount = 1, h.slabCount = 1;  // set by the rebuilt design input
    EXPECT_EQ(std::memcmp(&back.groups[0].input, &doc.groups[0].input, sizeof(INPUTBLOCK)), 0);
    back.Clear();
}

TEST_F(ProjectFileTest, Version300HasNoText5AndAShortHeaderTakesTable1Everywhere) {
    INPUTHEAD& h = doc.groups[0].input.head;
    // Sets a flag that the beam and column tables lack, so that copying table 1 over them can be
    // told from leaving them alone.
    h.slabDiameters[3][4] = 1;
    h.slabLengthLimit = 0.0f;
    h.slabStandard2 = 0;
    Layout l{300, 1234};
    WriteAll(path, BuildFile(doc, l));
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    EXPECT_STREQ(back.text5, "");
    EXPECT_EQ(back.modified, 1);
    const INPUTHEAD& r = back.groups[0].input.head;
    EXPECT_EQ(std::memcmp(r.beamDiameters, h.slabDiameters, sizeof(r.beamDiameters)), 0);
    EXPECT_EQ(std::memcmp(r.columnDiameters, h.slabDiameters, sizeof(r.columnDiameters)), 0);
    for (std::int16_t mode : r.classTableMode) EXPECT_EQ(mode, 1);
    // Zeros in the header are repaired on reading: the length limit becomes 3.0 and the standard
    // becomes 1.
    EXPECT_EQ(FieldValue(r.slabLengthLimit), 3.0f);
    EXPECT_EQ(r.slabStandard2, 1);
    back.Clear();
}

TEST_F(ProjectFileTest, AHeaderWithNoSlabDiameterAllowsThemAll) {
    INPUTHEAD& h = doc.groups[0].input.head;
    std::memset(h.slabDiameters, 0, sizeof(h.slabDiameters));
    WriteAll(path, BuildFile(doc, Layout{}));
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    const INPUTHEAD& r = back.groups[0].input.head;
    // An empty table would permit no diameter, so each flag is turned on. The header here has its
    // full size, so the beam table is kept as written and not replaced by table 1.
    for (const auto& row : r.slabDiameters) {
        for (std::int16_t f : row) EXPECT_EQ(f, 1);
    }
    for (std::int16_t mode : r.classTableMode) EXPECT_EQ(mode, 1);
    EXPECT_EQ(std::memcmp(r.beamDiameters, h.beamDiameters, sizeof(r.beamDiameters)), 0);
    back.Clear();
}

TEST_F(ProjectFileTest, OlderFixedRowLayoutIsReadWithItsRepairs) {
    std::unique_ptr<INPUTBLOCK> source(new INPUTBLOCK{});
    std::memcpy(source.get(), &doc.groups[0].input, sizeof(INPUTBLOCK));
    // Combines the fixed-row layout with the short header.
    Layout l{299, 1234};
    WriteAll(path, BuildFile(doc, l));
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    const INPUTBLOCK& r = back.groups[0].input;
    EXPECT_STREQ(back.text5, "");
    EXPECT_EQ(r.uzel[2].x, 6.0f);
    EXPECT_EQ(FieldValue(r.uzel[3].y), 0.0f);
    // Only the 22 bytes that the older layout stores can match; the rest of the 34-byte row is not
    // in the file.
    EXPECT_EQ(std::memcmp(&r.uzel[1], &source->uzel[1], 22), 0);
    EXPECT_EQ(FieldValue(r.kolon[0].hx), 400.0f);    // inside the 24 stored bytes
    EXPECT_EQ(FieldValue(r.kolon[0].length), 0.0f);  // past them
    EXPECT_EQ(r.balka[0].h, 600.0f);
    EXPECT_EQ(r.stena[0].material, 1);  // inside the 26 stored bytes
    EXPECT_EQ(r.plita[0].h, 200.0f);
    EXPECT_EQ(r.dira[0].dx, 500.0f);
    EXPECT_EQ(r.beamGenCount, 2);
    // This field lies within the 86 bytes stored of each 150-byte record, so it survives.
    EXPECT_FLOAT_EQ(r.plitaArm[0].areas.asxBottomField, 3.93f);
    EXPECT_EQ(std::memcmp(&back.groups[0].osi, &doc.groups[0].osi, sizeof(OSI)), 0);
    // No column records in this layout: zero records with classes repaired and two segments.
    const KOLONARM& c = back.groups[0].kolonArm[0];
    EXPECT_EQ(c.longClass, 3);
    EXPECT_EQ(c.transClass, 1);
    EXPECT_EQ(c.segmentCount, 2);
    EXPECT_STREQ(c.longClassText, "A-III");
    // The repair keeps the tail from being read.
    EXPECT_EQ(gPrjTailPos, 0);
    back.Clear();
}

TEST_F(ProjectFileTest, ACorrectedBeamDropsTheListsAndTheCutSections) {
    // Class 0 is out of range, and BuildFile copies it into the file as it stands. The reader has
    // to correct it to 3, and that correction sets off the effects checked below.
    doc.groups[0].balkaArm[0].longClass = 0;
    std::map<std::string, std::size_t> at;
    Bytes file = BuildFile(doc, Layout{}, &at);
    // One cut section in the tail.
    const std::size_t tail = at["tail"];
    // One cut section in total and one at a given Y; the third count stays 0, so the tail is valid
    // in itself and would be read if no beam had been corrected.
    Poke<std::int32_t>(file, tail + 4, 1);
    Poke<std::int32_t>(file, tail + 8, 1);
    const RAZREZ cut{5, 1.f, 2.f, 3.f};
    file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(&cut),
                reinterpret_cast<const std::uint8_t*>(&cut) + 16);
    WriteAll(path, file);
    // Any nonzero number does: the 0 expected later shows that the read cleared it.
    gPrjTailPos = 1234;
    DESIGN back;
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
    const BALKAARM& b0 = back.groups[0].balkaArm[0];
    EXPECT_EQ(b0.longClass, 3);
    EXPECT_STREQ(b0.longClassText, "A-III");
    EXPECT_FLOAT_EQ(b0.rs, 3750.0f);
    EXPECT_EQ(b0.nodeCount, 0);
    EXPECT_EQ(b0.supportCount, 0);
    EXPECT_EQ(b0.nodeList, nullptr);
    // The flag holds for the beams after it too, and the records behind are read in step.
    const BALKAARM& b1 = back.groups[0].balkaArm[1];
    EXPECT_EQ(b1.beamNumber, 2);
    EXPECT_EQ(b1.nodeList, nullptr);
    // The value 3 in the third segment shows that the dropped beam lists were still stepped over
    // in the file; otherwise the column records would be read from the wrong place.
    EXPECT_EQ(FieldValue(back.groups[0].kolonArm[0].segments[2].as1), 3.0f);
    EXPECT_EQ(gRazrezAtYCount, 0);
    EXPECT_EQ(atY[0].number, 0);
    EXPECT_EQ(gPrjTailPos, 0);
    back.Clear();
}

// A record that was never shown on its page (a column repeating an earlier mark, a beam whose
// page was never opened) has its classes and standards still 0. The program's own file must read
// back whole: the record is written as the reader takes it, so that no correction drops the
// records after it and the cut sections.
TEST_F(ProjectFileTest, ARecordNeverShownOnItsPageKeepsTheRecordsAfterItAndTheCutSections) {
    // Each case clears one kind of record in a fresh floor, after MakeFloor has put valid classes
    // into it.
    const std::vector<std::pair<const char*, std::function<void(GROUP&)>>> cases = {
        {"column",
         [](GROUP& g) {
             // Replaces the whole column record with zeros and puts back just the mark, so the
             // classes, the standards and the segments are all 0.
             KOLONARM& unseen = g.kolonArm[0];
             unseen = KOLONARM{};
             unseen.columnNumber = 1;
         }},
        {"beam",
         [](GROUP& g) {
             BALKAARM& unseen = g.balkaArm[0];
             // Clears the classes and standards but leaves the counts and lists, so the file still
             // has list rows behind this beam.
             unseen.longClass = unseen.transClass = 0;
             unseen.longStandard = unseen.transStandard = 0;
         }},
    };
    for (const auto& [what, clear] : cases) {
        SCOPED_TRACE(what);
        DESIGN source;
        MakeFloor(source);
        clear(source.groups[0]);
        SetThreeCutSections();
        // Must come before the trailer call, which takes the tail position from this save.
        ASSERT_EQ(source.WriteProject(path.c_str()), 0);
        ASSERT_EQ(WriteProjectTrailer(path.c_str()), 0);
        std::memset(atY, 0, sizeof(atY));
        std::memset(atX, 0, sizeof(atX));
        gRazrezAtYCount = gRazrezAtXCount = gRazrezTotal = 0;
        DESIGN back;
        ASSERT_EQ(back.ReadProject(path.c_str()), kProjectReadOk);
        EXPECT_TRUE(ui.boxes.empty());
        // Stays 0 because the reader had nothing to correct: the writer had already put valid
        // classes into the record.
        EXPECT_EQ(back.modified, 0);
        EXPECT_EQ(gRazrezTotal, 3);
        EXPECT_EQ(atX[0].number, 3);
        const GROUP& g = back.groups[0];
        EXPECT_EQ(g.kolonArm[0].longClass, 3);
        EXPECT_EQ(g.kolonArm[0].transClass, 1);
        EXPECT_EQ(g.kolonArm[1].segmentCount, 2);
        EXPECT_FLOAT_EQ(FieldValue(g.kolonArm[1].segments[1].length), 2.8f);
        EXPECT_EQ(g.balkaArm[0].longClass, 3);
        // The lists of the next beam are there, which they would not be if the reader had
        // corrected the first one.
        EXPECT_EQ(g.balkaArm[1].nodeCount, 2);
        ASSERT_NE(g.balkaArm[1].nodeList, nullptr);
        EXPECT_EQ(g.balkaArm[1].nodeList[1], 3);
        back.Clear();
        source.Clear();
    }
}

// After a correction the tail is not read at all: a file whose tail flag is set but whose tail
// is missing or damaged opens as it would without one.
TEST_F(ProjectFileTest, ACorrectedRecordLeavesAMissingOrDamagedTailUnread) {
    doc.groups[0].kolonArm[1].transStandard = 7;  // corrected: standards are 1..2
    std::map<std::string, std::size_t> at;
    const Bytes good = BuildFile(doc, Layout{}, &at);
    const std::size_t tail = at["tail"];
    // Three tails that would each be refused if they were read: none at all, 6 of its 16 bytes,
    // and a count of 21.
    const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> cases = {
        {"no tail", [&](Bytes& b) { b.resize(tail); }},
        {"half a tail head", [&](Bytes& b) { b.resize(tail + 6); }},
        {"21 cut sections", [&](Bytes& b) { Poke<std::int32_t>(b, tail + 8, 21); }},
    };
    for (const auto& [what, damage] : cases) {
        Bytes file = good;
        damage(file);
        WriteAll(path, file);
        // Two marks with different fates: the position must be cleared by the read, while the
        // count must be left at 3, as the tail's counts are never taken.
        gPrjTailPos = 77;
        gRazrezAtYCount = 3;
        ui.boxes.clear();
        DESIGN back;
        EXPECT_EQ(back.ReadProject(path.c_str()), kProjectReadOk) << what;
        EXPECT_TRUE(ui.boxes.empty()) << what;
        ASSERT_EQ(back.groupCount, 1) << what;
        EXPECT_EQ(back.groups[0].kolonArm[1].transStandard, 1) << what;
        EXPECT_EQ(back.groups[0].balkaArm[0].nodeCount, 2) << what;  // before the correction
        EXPECT_EQ(gPrjTailPos, 0) << what;
        EXPECT_EQ(gRazrezAtYCount, 3) << what;
        back.Clear();
    }
}

TEST_F(ProjectFileTest, AMissingOrUnreadableFileIsRefused) {
    // A missing file is refused without a box, whereas a folder of that name is refused with one.
    // In both cases the open document keeps its group.
    EXPECT_EQ(doc.ReadProject((dir / "none.PPR").string().c_str()), kProjectRefused);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(doc.groupCount, 1);
    const std::string folder = (dir / "folder.PPR").string();
    fs::create_directory(folder);
    EXPECT_EQ(doc.ReadProject(folder.c_str()), kProjectRefused);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("не может быть открыт")), std::string::npos);
    EXPECT_EQ(doc.groupCount, 1);
}

// What the open document looks like, to see that a refused file changes none of it.
struct Snapshot {
    // The texts are joined with a separator, so characters moving from one text to the next would
    // still show as a difference.
    std::string texts;
    Bytes input;
    std::uint16_t groupCount;
    std::uint8_t modified;
    std::int32_t tailPos, yCount;

    explicit Snapshot(const DESIGN& d)
        : texts(std::string(d.text1) + "|" + d.text2 + "|" + d.text5),
          groupCount(d.groupCount),
          modified(d.modified),
          tailPos(gPrjTailPos),
          yCount(gRazrezAtYCount) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&d.groups[0].input);
        // Copies the block's bytes, so the snapshot does not follow later changes in the document.
        // The document needs at least one group.
        input.assign(p, p + sizeof(INPUTBLOCK));
    }
    // The defaulted comparison goes through all the members, so a field added to the struct is
    // compared without more code.
    bool operator==(const Snapshot&) const = default;
};

TEST_F(ProjectFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    std::map<std::string, std::size_t> at;
    const Bytes good = BuildFile(doc, Layout{}, &at);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* message;  // a part of the box text (UTF-8)
    };
    // Positions in the undamaged file, taken before the cases run; they stay right because each
    // case damages its own copy.
    const std::size_t header = at["header"];
    const std::size_t beam0 = at["beam0"];
    const std::size_t tail = at["tail"];
    const std::vector<Case> cases = {
        {"empty file", [](Bytes& b) { b.clear(); }, "не является проектом ЗЕМБРАЛ"},
        {"shorter than the magic", [](Bytes& b) { b.resize(3); }, "не является проектом ЗЕМБРАЛ"},
        {"bad magic", [](Bytes& b) { b[4] = 'Z'; }, "не является проектом ЗЕМБРАЛ"},
        {"version 303", [](Bytes& b) { Poke<std::int32_t>(b, 5, 303); }, "версией 303"},
        {"negative version", [](Bytes& b) { Poke<std::int32_t>(b, 5, -1); }, "версией -1"},
        {"cut in the head", [](Bytes& b) { b.resize(12); }, "кончается"},
        {"cut in the beam lists", [&](Bytes& b) { b.resize(beam0 + 440); }, "кончается"},
        {"tail missing", [&](Bytes& b) { b.resize(tail + 8); }, "кончается"},
        {"text 1 longer than its field",
         [](Bytes& b) {
             // Declares 200 characters and inserts the 191 that are lacking, so the fields after
             // the text stay in step and the only thing wrong is the length.
             b[9] = 200;
             b.insert(b.begin() + 10, 200 - 9, 'x');
         },
         "текст длиннее"},
        {"header size 2000", [&](Bytes& b) { Poke<std::uint16_t>(b, at["headerSize"], 2000); },
         "заголовка"},
        {"header too short for its counts",
         [&](Bytes& b) { Poke<std::uint16_t>(b, at["headerSize"], 40); }, "заголовка"},
        {"generated node count 501",
         [&](Bytes& b) { Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, nodeCount), 501); },
         "строк таблицы"},
        {"node rows 501",
         [&](Bytes& b) { Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, nodeRows), 501); },
         "строк таблицы"},
        {"negative column count",
         [&](Bytes& b) { Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, columnCount), -2); },
         "строк таблицы"},
        {"node count past the file",
         [&](Bytes& b) { Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, nodeRows), 400); },
         "кончается"},
        {"152 horizontal axes", [&](Bytes& b) { Poke<std::uint16_t>(b, at["osi"] + 2, 152); },
         "осей"},
        {"beam node count 500",
         [&](Bytes& b) { Poke<std::uint16_t>(b, beam0 + offsetof(BALKAARM, nodeCount), 500); },
         "узлов или опор"},
        {"more supports than nodes",
         [&](Bytes& b) { Poke<std::uint16_t>(b, beam0 + offsetof(BALKAARM, supportCount), 4); },
         "узлов или опор"},
        {"six column segments",
         [&](Bytes& b) {
             Poke<std::int16_t>(b, at["column1"] + offsetof(KOLONARM, segmentCount), 6);
         },
         "участков"},
        {"21 cut sections",
         [&](Bytes& b) {
             // Adds room for all 21 records, 336 bytes, so that the refusal is about the number of
             // sections and not about a file that ends early.
             Poke<std::int32_t>(b, tail + 4, 21);
             Poke<std::int32_t>(b, tail + 8, 21);
             b.resize(b.size() + 21 * 16);
         },
         "разрезов"},
        {"cut-section counts that do not add up",
         [&](Bytes& b) {
             // A total of 1 with 2 at a given Y. Both records are there, 32 bytes, so only the sum
             // is wrong.
             Poke<std::int32_t>(b, tail + 4, 1);
             Poke<std::int32_t>(b, tail + 8, 2);
             b.resize(b.size() + 32);
         },
         "разрезов"},
        {"101 groups", [&](Bytes& b) { Poke<std::uint16_t>(b, at["groupCount"], 101); },
         "групп данных"},
        // The four nodes stored as two rows of twice the size: the byte count is right, but the
        // rows past the row count would be used and never saved.
        {"node rows of 68 bytes",
         [&](Bytes& b) {
             // 2 rows of 68 bytes take the same 136 bytes as 4 rows of 34.
             Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, nodeRows), 2);
             Poke<std::uint16_t>(b, at["nodes"], 68);
         },
         "размер строки"},
        {"column rows of 20 bytes",
         [&](Bytes& b) {
             // The opposite case: 4 rows of 20 bytes fill the 80 bytes of 2 rows of 40.
             Poke<std::int16_t>(b, header + offsetof(INPUTHEAD, columnRows), 4);
             Poke<std::uint16_t>(b, at["columns"], 20);
         },
         "размер строки"},
        {"generated counts of 4 bytes",
         [&](Bytes& b) { Poke<std::uint16_t>(b, at["genCounts"], 4); }, "размер строки"},
        {"beam records of 448 bytes",
         [&](Bytes& b) {
             // Each of the two records grows by 16 bytes to match the declared 448. The second
             // insertion point lies 16 further on, because the first one has already moved beam 2.
             Poke<std::uint16_t>(b, at["beamSize"], 448);
             b.insert(b.begin() + static_cast<long>(beam0 + 432), 16, 0);
             b.insert(b.begin() + static_cast<long>(at["beam1"] + 16 + 432), 16, 0);
         },
         "запись длиннее"},
        {"column segment rows of 96 bytes",
         [&](Bytes& b) {
             // The size word for column 2's segments comes right after its 420-byte record. One
             // row of 96 bytes takes the place of two of 48, so the byte count still fits.
             const std::size_t rows = at["column1"] + 420;
             Poke<std::uint16_t>(b, rows, 96);
             Poke<std::int16_t>(b, at["column1"] + offsetof(KOLONARM, segmentCount), 1);
         },
         "размер строки"},
    };
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    // The changed flag and the count get values other than their defaults, so a refused read that
    // resets them would differ from the snapshot.
    doc.modified = 1;
    gRazrezAtYCount = 1;
    const Snapshot before(doc);
    const std::string damagedPath = (dir / "damaged.PPR").string();
    for (const Case& c : cases) {
        Bytes file = good;
        // Done before the damage, so that a case which sets its own version, or cuts the file
        // short, has the last word.
        Poke<std::int32_t>(file, 5, 301);  // another version: the old results would be deleted
        c.damage(file);
        WriteAll(damagedPath, file);
        // Written anew for each case, so one that deleted the file cannot affect the next.
        WriteAll((dir / "floor.F95").string(), {1});
        ui.boxes.clear();
        EXPECT_EQ(doc.ReadProject(damagedPath.c_str()), kProjectRefused) << c.what;
        ASSERT_EQ(ui.boxes.size(), 1u) << c.what;
        EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251(c.message)), std::string::npos)
            << c.what << ": " << Cp1251ToUtf8(ui.boxes[0].text);
        EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
        EXPECT_TRUE(Snapshot(doc) == before) << c.what;
        // The old results may be removed only once the whole file has been accepted.
        EXPECT_TRUE(fs::exists(dir / "floor.F95")) << c.what;
    }
}

TEST_F(ProjectFileTest, EveryShortenedFileIsRefused) {
    const Bytes good = BuildFile(doc, Layout{});
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const Snapshot before(doc);
    const std::string cutPath = (dir / "cut.PPR").string();
    // Cuts at each byte within 40 of either end and at each 13th between, which keeps the run
    // short. The full length is not reached, as that file is valid.
    for (std::size_t n = 0; n < good.size(); n += (n < 40 || good.size() - n < 40) ? 1 : 13) {
        WriteAll(cutPath, Bytes(good.begin(), good.begin() + static_cast<long>(n)));
        ui.boxes.clear();
        ASSERT_EQ(doc.ReadProject(cutPath.c_str()), kProjectRefused) << n;
        ASSERT_EQ(ui.boxes.size(), 1u) << n;
        ASSERT_TRUE(Snapshot(doc) == before) << n;
    }
}

TEST_F(ProjectFileTest, AFailedSaveKeepsTheOldFileAndTheDocument) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const Bytes old = ReadAll(path);
    const std::int32_t tailPos = gPrjTailPos;
    // Makes memory differ from the file, so the checks can tell an untouched old file from one
    // that was saved over.
    doc.SetText2("changed");
    ASSERT_EQ(doc.modified, 1);
    struct Failure {
        const char* what;
        std::string target;
        std::function<int()> save;
    };
    const std::string folder = (dir / "folder.PPR").string();
    fs::create_directory(folder);  // the new file cannot take a folder's place
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::vector<Failure> failures = {
        {"rename over a folder", folder, [&] { return doc.WriteProject(folder.c_str()); }},
        {"disk full", path,
         [&] {
             // Room for the first block only: the file stops growing as on a full disk.
             rlimit small = limit;
             // Only the soft limit is lowered; the hard one stays, so the process may raise it
             // again afterwards.
             small.rlim_cur = 512;
             // Without this the signal sent at the limit would end the test program instead of
             // making the write fail.
             const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             ::setrlimit(RLIMIT_FSIZE, &small);
             const int result = doc.WriteProject(path.c_str());
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, oldHandler);
             return result;
         }},
        {"no such folder", (dir / "none" / "floor.PPR").string(),
         [&] { return doc.WriteProject((dir / "none" / "floor.PPR").c_str()); }},
    };
    for (const Failure& f : failures) {
        ui.boxes.clear();
        EXPECT_EQ(f.save(), 1) << f.what;
        ASSERT_EQ(ui.boxes.size(), 1u) << f.what;
        EXPECT_NE(ui.boxes[0].text.find(Utf8ToCp1251("Проект не сохранён")), std::string::npos);
        EXPECT_NE(ui.boxes[0].text.find(f.target), std::string::npos) << f.what;
        // The old project must be intact even when the failed save was aimed at another path.
        EXPECT_TRUE(ReadAll(path) == old) << f.what;
        EXPECT_EQ(doc.modified, 1);
        EXPECT_STREQ(doc.text2, "changed");
        // The position still describes the old file, which is the one that remains.
        EXPECT_EQ(gPrjTailPos, tailPos);
        // Every failure takes its temporary file away.
        EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"floor.PPR", "folder.PPR"}))
            << f.what;
    }
    // With the obstacles gone the same document saves normally, so the failures left nothing
    // behind that blocks a save.
    EXPECT_EQ(doc.WriteProject(path.c_str()), 0);
    EXPECT_EQ(doc.modified, 0);
}

TEST_F(ProjectFileTest, ALinkPlantedBesideTheProjectIsNeverWrittenThrough) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const std::string victim = (dir / "victim.txt").string();
    WriteAll(victim, {'k', 'e', 'e', 'p'});
    // Links at the names a save could take: the old fixed one and every one-letter-short guess.
    for (const char* name : {"floor.PPR.tmp", "floor.PPR.XXXXXX", "floor.PPR~"}) {
        // If a save opened one of these names for writing, the bytes would go through the link
        // into victim.txt.
        fs::create_symlink(victim, dir / name);
    }
    doc.SetText2("changed");
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    EXPECT_TRUE(ReadAll(victim) == (Bytes{'k', 'e', 'e', 'p'}));
    // symlink_status looks at the name itself and does not follow links, so this shows that the
    // project is a real file and not a link to one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    ASSERT_EQ(doc.ReadProject(path.c_str()), kProjectReadOk);
    EXPECT_STREQ(doc.text2, "changed");
    for (const char* name : {"floor.PPR.tmp", "floor.PPR.XXXXXX", "floor.PPR~"}) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / name))) << name;
    }
}

TEST(FileWorkUnique, TwoNewFilesBesideOnePathHaveNamesOfTheirOwnAndOwnerRightsOnly) {
    const fs::path dir = fs::temp_directory_path() / ("zem_unique_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string near = (dir / "floor.PPR").string();
    FILEWORK a, b;
    // Both are created beside the same path while the other is still open, so the second name has
    // to avoid the first.
    a.CreateUnique(near.c_str(), 1);
    b.CreateUnique(near.c_str(), 1);
    const std::string nameA = a.GetPath(), nameB = b.GetPath();
    EXPECT_NE(nameA, nameB);
    for (const std::string& name : {nameA, nameB}) {
        EXPECT_EQ(name.size(), near.size() + kUniqueSuffixBytes);
        // The first near.size() + 1 characters must be the given path and a dot; what follows is
        // the part that differs.
        EXPECT_EQ(name.compare(0, near.size() + 1, near + "."), 0);
        // The mask leaves just the permission bits, which must be read and write for the owner and
        // nothing for anyone else.
        EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    a.Append("ab", 2);
    a.Close();
    b.Close();
    EXPECT_EQ(fs::file_size(nameA), 2u);
    EXPECT_EQ(fs::file_size(nameB), 0u);
    fs::remove_all(dir);
}

// A folder under the test's own whose path is `length` bytes long.
std::string DeepFolder(const fs::path& under, std::size_t length) {
    std::string folder = under.string();
    // Adds a slash and up to 60 letters at a time, since one file name may not be as long as a
    // whole path. From 20 to 100: 21, then 81, then 82, then 100. If only one byte is left it
    // stops one short, because a slash alone would name no folder.
    while (folder.size() + 1 < length) {
        folder += '/';
        folder += std::string(std::min<std::size_t>(60, length - folder.size()), 'd');
    }
    fs::create_directories(folder);
    return folder;
}

TEST_F(ProjectFileTest, AMessageAboutALongPathKeepsItsReason) {
    // Leaves 20 bytes below kMaxPath for the file name; the slash and floor.PPR take 10 of them.
    const std::string folder = DeepFolder(dir, kMaxPath - 20);
    const std::string deep = folder + "/floor.PPR";
    ASSERT_EQ(doc.WriteProject(deep.c_str()), 0);
    Bytes file = ReadAll(deep);
    Poke<std::int32_t>(file, 5, 303);
    WriteAll(deep, file);
    EXPECT_EQ(doc.ReadProject(deep.c_str()), kProjectRefused);

    fs::create_directory(folder + "/locked.PPR");  // a folder cannot be replaced by the save
    EXPECT_EQ(doc.WriteProject((folder + "/locked.PPR").c_str()), 1);

    ASSERT_EQ(ui.boxes.size(), 2u);
    // Each box must stay under 256 bytes and still end with its reason. The path is therefore what
    // gets shortened: its start and its extension remain, with dots in between.
    for (const auto& [box, reason] :
         {std::pair{ui.boxes[0].text,
                    "версией 303, которую программа не читает. Проект не загружен."},
          std::pair{ui.boxes[1].text, "Прежний файл не изменён."}}) {
        EXPECT_LT(box.size(), 256u);
        EXPECT_NE(box.find(Utf8ToCp1251(reason)), std::string::npos) << Cp1251ToUtf8(box);
        EXPECT_NE(box.find("..."), std::string::npos);
        EXPECT_NE(box.find(dir.string().substr(0, 20)), std::string::npos);
        EXPECT_NE(box.find("PPR"), std::string::npos);
    }
}

TEST_F(ProjectFileTest, ASaveKeepsTheAccessRightsOfTheOldFile) {
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    const auto rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read;
    // Group and others get read rights here, which a new file from CreateUnique does not have, so
    // the save must carry the old rights over to the new file.
    fs::permissions(path, rights);
    doc.SetText2("changed");
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    EXPECT_EQ(fs::status(path).permissions(), rights);
    EXPECT_EQ(ReadAll(path)[9 + 1 + 9], 7);  // the new text 2 is in the file
}

TEST_F(ProjectFileTest, SeveralGroupsCarryOneTailAfterTheLast) {
    // The second group has a filled header but no rows, which is enough to be stored and read
    // back.
    std::unique_ptr<INPUTBLOCK> in(new INPUTBLOCK{});
    in->head.concreteClass = 7;
    in->head.slabDiameters[0][0] = 1;
    in->head.slabLengthLimit = 2.0f;
    in->head.slabClass1 = 3, in->head.slabClass2 = 1;
    in->head.slabStandard1 = 1, in->head.slabStandard2 = 1;
    doc.AddGroup(*in, 0, "second", 0, nullptr);
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    // Saving sets the flag in the document itself, and only for the last group, so the reader
    // looks for the tail once, after the last group.
    EXPECT_EQ(doc.groups[0].input.head.tailFlag, 0);
    EXPECT_EQ(doc.groups[1].input.head.tailFlag, 1);
    DESIGN back;
    // The second group has no nodes: its design input reports it, and the project is loaded.
    ASSERT_EQ(back.ReadProject(path.c_str()), kProjectInputErrors);
    EXPECT_EQ(back.groups[0].desInput.status, 0);
    EXPECT_EQ(back.groups[1].desInput.status, 1);
    ASSERT_EQ(back.groupCount, 2);
    EXPECT_EQ(back.groups[1].input.head.concreteClass, 7);
    EXPECT_STREQ(back.groups[1].text, "second");
    EXPECT_EQ(gPrjTailPos, static_cast<std::int32_t>(fs::file_size(path) - 16));
    back.Clear();
}

}  // namespace

namespace {

// A floor at the limits: 500 rows of every kind, 500 beams with their lists, 500 columns.
TEST(ProjectFileLimits, AFullFloorGoesToTheFileAndBackQuickly) {
    ScriptedUi ui;
    const fs::path dir =
        fs::temp_directory_path() / ("zem_project_limits_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "full.PPR").string();
    // There is no fixture here, so the test aims the global pointers at its own arrays and must
    // null them before it returns.
    RAZREZ atY[kMaxRazrez] = {}, atX[kMaxRazrez] = {};
    gRazrezAtY = atY, gRazrezAtX = atX;

    DESIGN doc;
    std::unique_ptr<INPUTBLOCK> in(new INPUTBLOCK{});
    INPUTHEAD& h = in->head;
    h.nodeRows = h.columnRows = h.beamRows = h.wallRows = h.slabRows = h.holeRows = kMaxElements;
    h.columnCount = kMaxElements;
    in->beamGenCount = in->wallGenCount = in->slabGenCount = kMaxElements;
    for (int i = 0; i < kMaxElements; ++i) in->uzel[i].number = static_cast<std::int16_t>(i + 1);
    doc.AddGroup(*in, 0, "", 0, nullptr);
    std::unique_ptr<BALKAARM[]> arm(new BALKAARM[kMaxElements]{});
    std::unique_ptr<KOLONARM[]> col(new KOLONARM[kMaxElements]{});
    for (int i = 0; i < kMaxElements; ++i) {
        arm[i].beamNumber = static_cast<std::uint16_t>(i + 1);
        // With 40 nodes and 40 supports a beam takes 432 + 80 + 80 + 6480 = 7072 bytes, so 500 of
        // them come to 3536000 bytes.
        arm[i].nodeCount = 40, arm[i].supportCount = 40;
        arm[i].longClass = 3, arm[i].transClass = 1;
        arm[i].longStandard = arm[i].transStandard = 1;
        AllocBalkaArmLists(doc, arm[i]);
        // The last value of the last span carries the beam's index, so a record that was shifted
        // or cut short would show in the check on beam 499.
        arm[i].spans[39].as2[9] = static_cast<float>(i);
        col[i].longClass = 3, col[i].transClass = 1;
        col[i].longStandard = col[i].transStandard = 1;
        col[i].segmentCount = 3;
        col[i].segments[2].sw = static_cast<float>(i);
    }
    doc.StoreBalkaArm(1, *in, arm.get());
    doc.StoreKolonArm(1, *in, col.get());
    FreeBalkaArmLists(doc, in.get(), arm.get());

    // The clock covers the save and the read together, but not the filling of the tables above.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(doc.WriteProject(path.c_str()), 0);
    DESIGN back;
    back.ReadProject(path.c_str());
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    ASSERT_EQ(back.groupCount, 1);
    const GROUP& g = back.groups[0];
    EXPECT_EQ(g.balkaArm[499].spans[39].as2[9], 499.0f);
    EXPECT_EQ(FieldValue(g.kolonArm[499].segments[2].sw), 499.0f);
    back.Clear();
    // A null first shows that closing the project returned all the blocks taken by the read, even
    // at full size.
    EXPECT_EQ(back.first, nullptr);
    gRazrezAtY = gRazrezAtX = nullptr;
    fs::remove_all(dir);
}

}  // namespace
