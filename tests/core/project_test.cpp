// The project document: store and fetch of the data groups, the modified flag and the lists.
#include "records/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "platform/testing/scripted_ui.h"
#include "tests/support/packed_value.h"

namespace {

// Zeroed heap copies of the large working records.
struct Work {
    // The empty braces value-initialise each record, so a test sets only the fields it needs and
    // every other field starts at zero.
    std::unique_ptr<INPUTBLOCK> input{new INPUTBLOCK{}};
    // The store and fetch calls receive only a pointer to this array, not its length, so it is
    // allocated at the full kMaxElements.
    std::unique_ptr<BALKAARM[]> balka{new BALKAARM[kMaxElements]{}};
    std::unique_ptr<KOLONARM[]> kolon{new KOLONARM[kMaxElements]{}};
    std::unique_ptr<OSI> osi{new OSI{}};
};

// The walk stops at a null node or at a node without a block, so a list whose first node holds no
// block counts as 0.
int ListedBlocks(const MEMORY& m) {
    int n = 0;
    for (const MEMORY::Node* p = m.first; p != nullptr && p->block != nullptr; p = p->next) ++n;
    return n;
}

// The counts set here decide which rows are in use: node rows 0 to 2, beam row 0 and slab row 0.
// The "past the count" cases rely on index 3 being the first unused node row and index 1 the first
// unused beam row.
void FillInput(INPUTBLOCK& in) {
    in.head.nodeRows = 3;
    in.head.beamRows = 1;
    in.head.slabRows = 1;
    in.head.columnCount = 2;
    for (int i = 0; i < 3; ++i) {
        in.uzel[i].number = static_cast<std::int16_t>(i + 1);
        in.uzel[i].x = static_cast<float>(i) * 6.0f;
    }
    in.balka[0].number = 1;
    in.plita[0].number = 1;
    // This count, not beamRows, is what GetBalkaArmCount returns. It puts beam records 0 and 1 in
    // use and leaves record 2 outside.
    in.beamGenCount = 2;
    in.slabGenCount = 1;
    in.plitaArm[0].number = 1;
}

class ProjectDocTest : public ::testing::Test {
protected:
    // Adding a group sets the modified flag, so it is cleared here and each test starts from an
    // unmodified document whose only group is number 1.
    void SetUp() override {
        FillInput(*w.input);
        ASSERT_EQ(doc.AddGroup(*w.input, 0, "", 0, nullptr), 1);
        doc.modified = 0;
    }
    // Members are built in this order and destroyed in reverse, so the scripted UI exists before
    // the document and outlives it.
    ScriptedUi ui;
    DESIGN doc;
    Work w;
};

// Each case makes one change to a copy of the stored input. A change in an unused row must leave
// the flag alone, although the bytes are still copied into the group.
TEST_F(ProjectDocTest, StoreInputComparesOnlyTheUsedBytes) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(INPUTBLOCK&);
        bool modifies;
    } cases[] = {
        {"nothing", [](INPUTBLOCK&) {}, false},
        {"tail flag", [](INPUTBLOCK& in) { in.head.tailFlag = 1; }, false},
        {"node row past the count", [](INPUTBLOCK& in) { in.uzel[3].x = 1.0f; }, false},
        {"node row inside the count", [](INPUTBLOCK& in) { in.uzel[2].y = 1.0f; }, true},
        {"beam row past the count", [](INPUTBLOCK& in) { in.balka[1].h = 500.0f; }, false},
        {"beam row inside the count", [](INPUTBLOCK& in) { in.balka[0].h = 500.0f; }, true},
        {"hole row with no holes", [](INPUTBLOCK& in) { in.dira[0].d = 1.0f; }, false},
        {"a header option", [](INPUTBLOCK& in) { in.head.beamOption = 1; }, true},
        {"a generated count", [](INPUTBLOCK& in) { in.wallGenCount = 1; }, true},
        {"slab areas inside", [](INPUTBLOCK& in) { in.plitaArm[0].areas.asxTopField = 2.f; }, true},
        {"slab areas past", [](INPUTBLOCK& in) { in.plitaArm[1].areas.asxTopField = 2.f; }, false},
    };
    for (const Case& c : cases) {
        Work changed;
        // A byte copy also carries any padding over, which the memcmp of the whole block below
        // depends on.
        std::memcpy(changed.input.get(), w.input.get(), sizeof(INPUTBLOCK));
        c.change(*changed.input);
        // The store that ends the previous round may have set the flag, so it is cleared before
        // each measurement.
        doc.modified = 0;
        ASSERT_EQ(doc.StoreInput(1, *changed.input), 0);
        EXPECT_EQ(doc.modified, c.modifies ? 1 : 0) << c.what;
        // The whole block is copied in every case.
        EXPECT_EQ(std::memcmp(&doc.GetGroup(1)->input, changed.input.get(), sizeof(INPUTBLOCK)), 0)
            << c.what;
        // The baseline goes back into the group, so the next case differs from it by its own
        // change only.
        ASSERT_EQ(doc.StoreInput(1, *w.input), 0);
    }
}

// Group numbers start at 1 and only group 1 exists here, so 0 and 2 probe both sides of the valid
// range. Stores and fetches report a missing group by returning 1.
TEST_F(ProjectDocTest, OperationsOnAMissingGroupChangeNothing) {
    EXPECT_EQ(doc.GetGroup(0), nullptr);
    EXPECT_EQ(doc.GetGroup(2), nullptr);
    EXPECT_EQ(doc.GetBalkaArmCount(2), 0);
    EXPECT_EQ(doc.GetBalkaArmCount(1), 2);
    // The buffer is filled beforehand so that a failed fetch that still wrote to it would be
    // noticed.
    char text[8] = "keep";
    EXPECT_EQ(doc.StoreInput(2, *w.input), 1);
    EXPECT_EQ(doc.StoreGroup(0, *w.input, "x", 0, nullptr), 1);
    EXPECT_EQ(doc.StoreBalkaArm(2, *w.input, w.balka.get()), 1);
    EXPECT_EQ(doc.StoreKolonArm(2, *w.input, w.kolon.get()), 1);
    EXPECT_EQ(doc.StoreOsi(2, *w.osi), 1);
    EXPECT_EQ(doc.FetchInput(2, *w.input, text, sizeof(text)), 1);
    EXPECT_EQ(doc.FetchGroup(2, *w.input, w.balka.get(), w.kolon.get(), *w.osi, text, 8), 1);
    EXPECT_EQ(doc.FetchArmForDesign(2, *w.input, w.balka.get(), w.kolon.get()), 1);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(doc.modified, 0);
}

TEST_F(ProjectDocTest, TextsSetModifiedOnlyWhenTheyChangeAndKeepTheirLimits) {
    // The text is empty in a new document, so storing an empty string is no change.
    doc.SetText1("");
    EXPECT_EQ(doc.modified, 0);
    doc.SetText1("Floor 3");
    EXPECT_EQ(doc.modified, 1);
    doc.modified = 0;
    doc.SetText1("Floor 3");
    EXPECT_EQ(doc.modified, 0);
    // Twenty characters are given and the first fourteen are kept.
    doc.SetText5("12345678901234567890");
    EXPECT_STREQ(doc.text5, "12345678901234");
    // At 300 characters this exceeds the limits of both texts below, 100 for text1 and 128 for
    // text3.
    const std::string longText(300, 'x');
    doc.SetText1(longText.c_str());
    doc.SetText3(longText.c_str());
    EXPECT_EQ(std::strlen(doc.text1), 100u);
    EXPECT_EQ(std::strlen(doc.text3), 128u);
}

// A null text and an empty one count as equal, so going from null to "" does not modify the
// document, while going from "note" to null does.
TEST_F(ProjectDocTest, GroupTextComparisonsAndCopies) {
    struct Case {
        const char* stored;
        const char* given;
        bool modifies;
    } cases[] = {
        {nullptr, nullptr, false}, {nullptr, "", false},    {nullptr, "note", true},
        {"note", "note", false},   {"note", "notes", true}, {"note", "", true},
        {"note", nullptr, true},
    };
    for (const Case& c : cases) {
        // This store only sets up the starting text. Whatever it does to the flag is wiped by the
        // next line.
        doc.StoreGroup(1, *w.input, c.stored, 0, nullptr);
        doc.modified = 0;
        doc.StoreGroup(1, *w.input, c.given, 0, nullptr);
        EXPECT_EQ(doc.modified, c.modifies ? 1 : 0)
            << (c.stored ? c.stored : "null") << " -> " << (c.given ? c.given : "null");
        // With old content in the buffer, a group without a text must be seen to write an empty
        // string, not leave the buffer as it was.
        char text[16] = "junk";
        doc.FetchInput(1, *w.input, text, sizeof(text));
        EXPECT_STREQ(text, c.given ? c.given : "");
    }
    doc.StoreGroup(1, *w.input, "a long group text", 0, nullptr);
    // Five bytes hold four characters and the terminator, so the fetch cuts the text to "a lo".
    char small[5];
    doc.FetchInput(1, *w.input, small, sizeof(small));
    EXPECT_STREQ(small, "a lo");
}

TEST(ProjectDoc, AddGroupGrowsInStepsOfFiveAndKeepsEarlierGroups) {
    ScriptedUi ui;
    DESIGN doc;
    Work w;
    for (int i = 1; i <= 6; ++i) {
        // The list goes out of scope after each round, yet its numbers are checked after the loop,
        // so the group must hold its own copy.
        const std::int16_t list[2] = {static_cast<std::int16_t>(i), 77};
        w.input->head.concreteClass = static_cast<std::int16_t>(i);
        EXPECT_EQ(doc.AddGroup(*w.input, 0, "", 2, list), i);
        // Groups 1 to 5 fit the first step. The sixth raises the capacity to 10, and the loop
        // below checks that the earlier groups survived this.
        EXPECT_EQ(doc.groupCapacity, i <= 5 ? 5 : 10);
    }
    EXPECT_EQ(doc.modified, 1);
    for (std::uint16_t n = 1; n <= 6; ++n) {
        const GROUP* g = doc.GetGroup(n);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->input.head.concreteClass, n);
        ASSERT_EQ(g->numberCount, 2);
        EXPECT_EQ(g->numbers[0], n);
        EXPECT_EQ(g->numbers[1], 77);
    }
    EXPECT_TRUE(ui.boxes.empty());
}

// A beam with four nodes on it, three of them supports, and its span rows.
void MakeBeam(BALKAARM& r, MEMORY& mem, std::uint16_t supports) {
    r.beamNumber = 4;
    r.nodeCount = 4;
    r.supportCount = supports;
    r.longClass = 3;
    r.transClass = 1;
    // The loop below writes four entries to every list even when supports is 0, so the lists must
    // have that room whatever the support count is.
    AllocBalkaArmLists(mem, r);
    for (int i = 0; i < 4; ++i) {
        // Each list gets its own number range (10, 20, 30), so entries copied into the wrong list
        // would show.
        r.nodeList[i] = static_cast<std::uint16_t>(10 + i);
        r.supportList[i] = static_cast<std::uint16_t>(20 + i);
        r.spans[i].startNode = static_cast<std::int16_t>(30 + i);
        r.spans[i].as1[9] = 1.5f + static_cast<float>(i);
    }
}

TEST_F(ProjectDocTest, BeamRecordsTravelWithTheirListsAndCompareThem) {
    MakeBeam(w.balka[0], doc, 3);
    MakeBeam(w.balka[1], doc, 0);
    doc.StoreBalkaArm(1, *w.input, w.balka.get());
    EXPECT_EQ(doc.modified, 1);
    const GROUP* g = doc.GetGroup(1);
    ASSERT_NE(g->balkaArm[0].spans, w.balka[0].spans);  // a copy of its own
    // Row 3 holds 1.5 + 3 = 4.5. It lies past the three supports, so the span rows copied are not
    // limited to the support count.
    EXPECT_EQ(g->balkaArm[0].spans[3].as1[9], 4.5f);
    // Without supports, the support and span lists are not copied.
    EXPECT_EQ(g->balkaArm[1].nodeList[3], 13);
    // The working record holds 20 here and 30 in the span row below, so the zeros show that
    // nothing was copied.
    EXPECT_EQ(g->balkaArm[1].supportList[0], 0);
    EXPECT_EQ(g->balkaArm[1].spans[0].startNode, 0);

    doc.modified = 0;
    // The group's lists sit at other addresses than the working ones, so an unchanged flag means
    // the contents are compared, not the pointers.
    doc.StoreBalkaArm(1, *w.input, w.balka.get());
    EXPECT_EQ(doc.modified, 0);
    // This changes a list entry and nothing in the record itself, so only a comparison that
    // follows the spans pointer can notice it.
    w.balka[0].spans[2].asw2[0] = 9.0f;
    doc.StoreBalkaArm(1, *w.input, w.balka.get());
    EXPECT_EQ(doc.modified, 1);

    Work out;
    char text[4];
    ASSERT_EQ(doc.FetchGroup(1, *out.input, out.balka.get(), out.kolon.get(), *out.osi, text, 4),
              0);
    // The comparison covers only the first kBalkaArmFileBytes, because the list pointers of the
    // two records need not match.
    EXPECT_EQ(std::memcmp(&out.balka[0], &w.balka[0], kBalkaArmFileBytes), 0);
    EXPECT_EQ(out.balka[0].nodeList[2], 12);
    EXPECT_EQ(out.balka[0].supportList[1], 21);
    EXPECT_EQ(FieldValue(out.balka[0].spans[2].asw2[0]), 9.0f);
    EXPECT_EQ(out.balka[1].spans[0].startNode, 0);
    // Record 2 lies past the two generated beams, so the fetch gives it no lists.
    EXPECT_EQ(out.balka[2].nodeList, nullptr);

    // Every block goes back: working lists, group lists, the group array.
    FreeBalkaArmLists(doc, out.input.get(), out.balka.get());
    // The working lists were allocated from the document's own memory list, so they are handed
    // back to it before Clear.
    FreeBalkaArmLists(doc, w.input.get(), w.balka.get());
    doc.Clear();
    EXPECT_EQ(ListedBlocks(doc), 0);
    EXPECT_EQ(doc.groupCount, 0);
    EXPECT_EQ(doc.groups, nullptr);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectDocTest, ColumnRecordsCompareTheirUsedSegmentRows) {
    // Segment rows 0 and 1 of the second column are now in use, and the column itself is the last
    // one within the count of 2.
    w.kolon[1].segmentCount = 2;
    w.kolon[1].segments[1].as1 = 3.0f;
    doc.StoreKolonArm(1, *w.input, w.kolon.get());
    EXPECT_EQ(doc.modified, 1);
    doc.modified = 0;
    w.kolon[1].segments[2].as1 = 3.0f;  // past the segment count
    w.kolon[2].columnNumber = 9;        // past the working column count
    doc.StoreKolonArm(1, *w.input, w.kolon.get());
    EXPECT_EQ(doc.modified, 0);
    // Unlike the input block, a segment row past the count is not copied: the working record holds
    // 3.0 and the group still has 0.
    EXPECT_EQ(FieldValue(doc.GetGroup(1)->kolonArm[1].segments[2].as1), 0.0f);
    w.kolon[1].segments[0].sw = 15.0f;
    doc.StoreKolonArm(1, *w.input, w.kolon.get());
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(ProjectDocTest, AxesCompareOnlyTheirCountedEntries) {
    OSI& o = *w.osi;
    // hCount covers coordinates and names 0 and 1, while hGroupCount covers only step and repeat
    // 0. The v counts stay at zero.
    o.hCount = 2;
    o.hGroupCount = 1;
    o.hSteps[0] = 6.0f;
    o.hRepeats[0] = 1.0f;
    o.hCoords[1] = 6.0f;
    std::strcpy(o.hNames[1], "Б");
    doc.StoreOsi(1, o);
    EXPECT_EQ(doc.modified, 1);
    doc.modified = 0;
    // All three changes fall outside the counts: step 1 of one, coordinate 2 of two, and a v
    // coordinate where none is counted.
    o.hSteps[1] = 3.0f;
    o.hCoords[2] = 9.0f;
    o.vCoords[0] = 1.0f;
    doc.StoreOsi(1, o);
    EXPECT_EQ(doc.modified, 0);
    // The uncounted entry is copied all the same; only the comparison stops at the counts.
    EXPECT_EQ(doc.GetGroup(1)->osi.hCoords[2], 9.0f);
    std::strcpy(o.hNames[0], "A");
    doc.StoreOsi(1, o);
    EXPECT_EQ(doc.modified, 1);
}

TEST_F(ProjectDocTest, FetchForDesignNormalisesClassesAndFiltersDiameters) {
    BALKAARM& b = w.balka[0];
    // On fetch, an out-of-range long class of 9 becomes 3 and a transverse class of 0 becomes 1.
    // The standards 0 and 5 both become 1.
    b.longClass = 9;
    b.transClass = 0;
    b.longStandard = 0;
    b.transStandard = 5;
    KOLONARM& k = w.kolon[0];
    k.longClass = 3;
    k.transClass = 7;
    k.longStandard = 2;
    k.transStandard = 1;
    doc.StoreBalkaArm(1, *w.input, w.balka.get());
    doc.StoreKolonArm(1, *w.input, w.kolon.get());

    Work design;
    INPUTBLOCK& in = *w.input;
    // The row is the class minus 1 and the column is the position in that class's catalogue. Row 2
    // applies to the beam only because its class 9 is first turned into 3. These flags are set
    // after the stores, so the fetch must take them from the block passed in.
    in.head.beamDiameters[2][0] = 1;    // 6 mm
    in.head.beamDiameters[2][3] = 1;    // 12 mm
    in.head.beamDiameters[2][13] = 1;   // 40 mm
    in.head.columnDiameters[6][1] = 1;  // Bp-I 4 mm
    in.head.columnDiameters[2][9] = 1;  // A-III 25 mm
    ASSERT_EQ(doc.FetchArmForDesign(1, in, design.balka.get(), design.kolon.get()), 0);

    const BALKAARM& r = design.balka[0];
    EXPECT_EQ(r.longClass, 3);
    EXPECT_EQ(r.transClass, 1);
    EXPECT_EQ(r.longStandard, 1);
    EXPECT_EQ(r.transStandard, 1);
    EXPECT_STREQ(r.longClassText, "A-III");
    EXPECT_STREQ(r.transClassText, "A-I");
    EXPECT_EQ(std::string(r.longStandardText), Utf8ToCp1251("ГОСТ 5781-82*"));
    EXPECT_FLOAT_EQ(r.rs, 3750.0f);
    EXPECT_FLOAT_EQ(r.rsw, 2300.0f);
    // Kept diameters are packed to the front: catalogue positions 0, 3 and 13 become entries 0, 1
    // and 2.
    ASSERT_EQ(r.longDiamCount, 3);
    EXPECT_EQ(r.longDiam[0], 6);
    EXPECT_EQ(r.longDiam[1], 12);
    EXPECT_EQ(r.longDiam[2], 40);
    // Areas are for one bar in square centimetres: a 12 mm bar gives pi * 0.6 * 0.6 = 1.131.
    EXPECT_FLOAT_EQ(r.longArea[1], 1.131f);
    EXPECT_FLOAT_EQ(r.longArea[2], 12.56f);
    EXPECT_EQ(r.transDiamCount, 0);  // no flag in the A-I row

    const KOLONARM& c = design.kolon[0];
    EXPECT_EQ(c.longStandard, 2);  // in range, kept, though A-III has one standard only
    EXPECT_EQ(std::string(c.longStandardText), "");
    EXPECT_STREQ(c.transClassText, "Bp-I");
    EXPECT_FLOAT_EQ(c.rsw, 3850.0f);
    ASSERT_EQ(c.transDiamCount, 1);
    EXPECT_EQ(c.transDiam[0], 4);
    EXPECT_FLOAT_EQ(c.transArea[0], 0.126f);
    ASSERT_EQ(c.longDiamCount, 1);
    EXPECT_EQ(c.longDiam[0], 25);
    // The group's own records are not normalised.
    EXPECT_EQ(doc.GetGroup(1)->balkaArm[0].longClass, 9);
}

}  // namespace

namespace {

// The diameters a record keeps are its class's catalogue (the string table's entries that read
// as a diameter and an area) less those its row of the allowed table leaves out, and its design
// strength is its class's: for every class, with two different rows given in turn to the same
// class, so that what one record was given never stands for another.
TEST(ProjectTest, RefreshedRecordsFollowTheirClassAndTheirAllowedRow) {
    for (int c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        short count = 0;
        // Each class has a block of 20 strings, with the count first and the entries after it. For
        // class 3 the count is string 1240 and the entries start at 1241.
        std::sscanf(Str(1180 + 20 * c), "%hd", &count);
        // Without this check a count of zero would leave the expected lists empty, and the
        // comparison would prove little.
        ASSERT_GT(count, 0);
        float rs = 0;
        std::sscanf(Str(644 + c), "%f", &rs);
        for (int pass = 0; pass < 2; ++pass) {
            // A step of 1 allows every column and a step of 2 only the even ones. Over the two
            // passes a class sees the rows in the order 1, 2, 1, 2, so a result remembered by
            // class alone would fail.
            for (int every : {1, 2}) {
                std::int16_t allowed[8][25] = {};
                for (int j = 0; j < 25; j += every) allowed[c - 1][j] = 1;
                std::vector<std::int16_t> diam;
                std::vector<float> area;
                for (int j = 0; j < std::min<int>(count, 25); ++j) {
                    short d = 0;
                    float a = 0;
                    // An entry that does not give both numbers is skipped, but j still advances,
                    // so the allowed columns stay in line with catalogue positions.
                    if (std::sscanf(Str(1181 + 20 * c + j), "%hd %f", &d, &a) != 2) continue;
                    if (allowed[c - 1][j] == 0) continue;
                    diam.push_back(d);
                    area.push_back(a);
                }
                KOLONARM r{};
                r.longClass = static_cast<std::int16_t>(c);
                // Both directions get the same class, so one expected list and one strength serve
                // for the long and transverse results.
                r.transClass = static_cast<std::int16_t>(c);
                RefreshArmData(r, allowed);
                ASSERT_EQ(r.longDiamCount, static_cast<int>(diam.size())) << every;
                EXPECT_EQ(r.transDiamCount, r.longDiamCount);
                EXPECT_FLOAT_EQ(r.rs, rs);
                EXPECT_FLOAT_EQ(r.rsw, rs);
                // All 25 slots are checked, since those after the last kept diameter must be zero.
                for (size_t j = 0; j < 25; ++j) {
                    const std::int16_t d = r.longDiam[j];
                    const float a = r.longArea[j];
                    EXPECT_EQ(d, j < diam.size() ? diam[j] : 0) << j;
                    EXPECT_FLOAT_EQ(a, j < area.size() ? area[j] : 0.0f) << j;
                }
            }
        }
    }
}

}  // namespace
