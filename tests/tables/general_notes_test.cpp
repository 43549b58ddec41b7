// The general notes: chosen and numbered by what the floor holds, both wordings, the stretched
// DXF lines, and the notes' own sheet on the fixture floor.
#include "documents/tables/general_notes.h"

#include <gtest/gtest.h>

#include "design/products.h"
#include "graphics/dxf_file.h"
#include "output/drawing_kit.h"
#include "platform/cp1251.h"
#include "platform/string_table.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "tables_fixture.h"

namespace {

// The first line of every note, without its number.
std::vector<std::string> FirstLines(bool printer) {
    std::vector<std::string> out;
    for (const auto& note : GeneralNotesOf(printer))
        out.push_back(Cp1251ToUtf8(std::string(Str(note[0].text)).substr(0, 20)));
    return out;
}

struct FloorKind {
    int cages;
    int bars;
    int columns;
    std::vector<std::string> notes;  // first words of the notes in order
};

}  // namespace

TEST(GeneralNotes, ChosenAndOrderedByWhatTheFloorHolds) {
    const int16_t savedBars = gPlitaBarsFlag, savedColumns = gDesKolonCount;
    const std::string numbering = "В чертежах конструкц";
    const std::string cages = "Каркасы плоские имею";
    const std::string meshes = "Сетки арматурные име";
    const std::string cover = "Величина защитного с";
    const std::string welded = "При армировании плит";
    const std::string columns = "В местах колонн сетк";
    const FloorKind kinds[] = {
        {0, 0, 0, {numbering, meshes, cover, welded}},
        {1, 0, 0, {numbering, cages, meshes, cover, welded}},
        {1, 0, 3, {numbering, cages, meshes, cover, welded, columns}},
        {1, 1, 3, {numbering, cages, cover, welded}},  // bars: no mesh note, no column note
        {0, 1, 0, {numbering, cover, welded}},
    };
    for (const FloorKind& k : kinds) {
        SCOPED_TRACE(testing::Message() << k.cages << k.bars << k.columns);
        std::vector<Kar> cageRecords(k.cages);
        gKar.Load(cageRecords.data(), static_cast<uint16_t>(k.cages), 1);
        gPlitaBarsFlag = static_cast<int16_t>(k.bars);
        gDesKolonCount = static_cast<int16_t>(k.columns);
        for (bool printer : {false, true}) EXPECT_EQ(FirstLines(printer), k.notes);
    }
    // The cover note takes two lines on the screen and three on a printer; the bars note seven
    // and eight.
    gKar.Reset(1);
    gPlitaBarsFlag = 1;
    EXPECT_EQ(GeneralNotesOf(false)[1].size(), 2u);
    EXPECT_EQ(GeneralNotesOf(true)[1].size(), 3u);
    EXPECT_EQ(GeneralNotesOf(false)[2].size(), 7u);
    EXPECT_EQ(GeneralNotesOf(true)[2].size(), 8u);
    gPlitaBarsFlag = savedBars;
    gDesKolonCount = savedColumns;
}

class NotesFloor : public TablesTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_tables_notes"); }
};

TEST_F(NotesFloor, TheOwnSheetStretchesItsLinesToOneWidth) {
    ASSERT_EQ(Open(0), 0);
    const int sheet = gBeamAll.docReg.notesSheet;
    const std::string path = Render(&DOCFLAGS::generalNotes, 1, sheet);
    ASSERT_FALSE(path.empty());
    const auto all = ReadDxfEntities(path);
    const auto texts = Texts(path);
    EXPECT_TRUE(Has(texts, "ОБЩИЕ   УКАЗАНИЯ"));
    EXPECT_TRUE(Has(texts, "Общие указания"));
    // Cages, meshes and columns: six notes, the last numbered 6.
    EXPECT_EQ(CountPrefix(texts, "6. В местах колонн"), 1);
    // Every stretched line runs 175 mm from 1 mm right of the area's left edge.
    int stretched = 0;
    for (const SheetEntity& e : EntitiesOf(all, "TEXT", "Report")) {
        if (e.Real(72) != 5) continue;
        ++stretched;
        EXPECT_NEAR(e.Real(11) - e.Real(10), 175, 0.2);  // mm
    }
    EXPECT_EQ(stretched, 1 + 2 + 3);  // numbering, cover, welded meshes
}
