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
#include "records/slab_records.h"
#include "tables_fixture.h"

namespace {

// The first line of every note, without its number.
std::vector<std::string> FirstLines(bool printer) {
    std::vector<std::string> out;
    for (const auto& note : GeneralNotesOf(printer))
        out.push_back(Cp1251ToUtf8(std::string(Str(note[0].text))));
    return out;
}

// What the set holds: cages, meshes (of the slabs or of the beams' hanger sets), the slabs as
// they were designed, columns.
enum Slabs { kNoSlabs, kWeldedMeshes, kSeparateBars };

struct FloorKind {
    const char* what;
    int cages;
    int meshes;
    Slabs slabs;
    int columns;
    std::vector<std::string> notes;  // the beginnings of the notes' first lines, in order
};

}  // namespace

TEST(GeneralNotes, ChosenAndOrderedByWhatTheSetHolds) {
    const int16_t savedBars = gPlitaBarsFlag, savedColumns = gDesKolonCount;
    PlateM* savedPlate = gPlateM;
    const std::string numbering = "В чертежах конструкц";
    const std::string cages = "Каркасы плоские имею";
    const std::string meshes = "Сетки арматурные име";
    const std::string cover = "Величина защитного с";
    const std::string welded = "При армировании плиты сварными";
    const std::string bars = "При армировании плиты вязаными";
    const std::string columns = "В местах колонн сетк";
    const FloorKind kinds[] = {
        {"meshes, no cages", 0, 2, kWeldedMeshes, 0, {numbering, meshes, cover, welded}},
        {"cages and meshes", 1, 2, kWeldedMeshes, 0, {numbering, cages, meshes, cover, welded}},
        {"meshes meet columns",
         1,
         2,
         kWeldedMeshes,
         3,
         {numbering, cages, meshes, cover, welded, columns}},
        {"bars, no meshes listed", 1, 0, kSeparateBars, 3, {numbering, cages, cover, bars}},
        {"bars, the beams' hanger sets listed",
         1,
         2,
         kSeparateBars,
         3,
         {numbering, cages, meshes, cover, bars}},
        {"no slabs: no slab notes, nothing to cut out",
         1,
         0,
         kNoSlabs,
         3,
         {numbering, cages, cover}},
        {"no slabs, hanger sets listed", 1, 1, kNoSlabs, 3, {numbering, cages, meshes, cover}},
    };
    for (const FloorKind& k : kinds) {
        SCOPED_TRACE(k.what);
        std::vector<Kar> cageRecords(k.cages);
        gKar.Load(cageRecords.data(), static_cast<uint16_t>(k.cages), 1);
        std::vector<Net> meshRecords(k.meshes);
        gNet.Load(meshRecords.data(), static_cast<uint16_t>(k.meshes), 1);
        PlateM plate{};
        plate.bottomDone = plate.topDone = k.slabs != kNoSlabs;
        plate.meshCount = k.slabs == kWeldedMeshes ? 5 : 0;
        gPlateM = &plate;
        gPlitaBarsFlag = static_cast<int16_t>(k.slabs == kSeparateBars);
        gDesKolonCount = static_cast<int16_t>(k.columns);
        for (bool printer : {false, true}) {
            const std::vector<std::string> lines = FirstLines(printer);
            ASSERT_EQ(lines.size(), k.notes.size()) << printer;
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].rfind(k.notes[i], 0), 0u) << lines[i] << " / " << k.notes[i];
        }
    }
    // The cover note takes two lines on the screen and three on a printer; the bars note seven
    // and eight.
    gKar.Reset(1);
    gNet.Reset(1);
    PlateM plate{};
    plate.bottomDone = 1;
    gPlateM = &plate;
    gPlitaBarsFlag = 1;
    EXPECT_EQ(GeneralNotesOf(false)[1].size(), 2u);
    EXPECT_EQ(GeneralNotesOf(true)[1].size(), 3u);
    EXPECT_EQ(GeneralNotesOf(false)[2].size(), 7u);
    EXPECT_EQ(GeneralNotesOf(true)[2].size(), 8u);
    gPlateM = savedPlate;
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
