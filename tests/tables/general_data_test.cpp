// The general data of both sets: the places of the sequence numbers, the sheet-list texts, the
// documents list, the A3 notes, and every sheet of both sets' general data on the fixture floor.
#include "documents/tables/general_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/title_texts.h"
#include "design/products.h"
#include "records/design_input.h"
#include "records/project_file.h"
#include "records/slab_records.h"
#include "tables_fixture.h"

namespace {

bool Same(const ListSlot& a, int sheet, int column, int row) {
    return a.sheet == sheet && a.column == column && a.row == row;
}

}  // namespace

TEST(GeneralDataSlots, WindowsOfBothFormats) {
    EXPECT_TRUE(Same(SlotOfSequence(24, false), 1, 0, 24));
    EXPECT_TRUE(Same(SlotOfSequence(25, false), 2, 0, 0));  // the 26th row tops the second sheet
    EXPECT_TRUE(Same(SlotOfSequence(55, false), 3, 0, 0));
    EXPECT_TRUE(Same(SlotOfSequence(31, true), 1, 0, 31));
    EXPECT_TRUE(Same(SlotOfSequence(32, true), 1, 1, 0));
    EXPECT_TRUE(Same(SlotOfSequence(58, true), 1, 1, 26));  // 59 rows on the first A3 sheet
    EXPECT_TRUE(Same(SlotOfSequence(59, true), 2, 0, 0));
    EXPECT_TRUE(Same(SlotOfSequence(91, true), 2, 1, 0));
    EXPECT_TRUE(Same(SlotOfSequence(123, true), 3, 0, 0));  // 64 on later sheets
}

TEST(GeneralDataSlots, TheA3DocumentsListStartsWhereItHasRoom) {
    struct Case {
        int rows, start;
    } cases[] = {
        {0, 4},        // an empty column: four rows for the title and head
        {20, 24},      // more than five free rows: four rows below
        {26, 30},      // six free rows
        {27, 32 + 2},  // five free: the right-hand column, two rows down
        {40, 44},      // in the right-hand column with room
        {54, 59 + 4},  // five free in the right column: the next sheet
    };
    for (const Case& c : cases) EXPECT_EQ(A3DocListStart(c.rows), c.start) << c.rows;
}

class GeneralDataFloor : public TablesTest {
protected:
    static void SetUpTestSuite() { DesignFloor("zem_tables_general"); }
};

TEST_F(GeneralDataFloor, TheSheetListNamesEveryDocumentOnEveryFormat) {
    for (int format : {1, 2}) {
        for (int listN : {1, 5}) {
            SCOPED_TRACE(testing::Message() << format << " " << listN);
            gFormat = format;
            gListN = listN;
            ASSERT_EQ(Open(0), 0);
            const DOCREG& reg = gBeamAll.docReg;
            const bool a3 = format == 2;
            const auto rows = SheetListRows(reg, gBalkaArm, gDesBalkaArmCount, gKolonArm,
                                            gDesKolonCount, a3, false);
            const auto docs = DocListRows(a3, false);
            EXPECT_EQ(KzhGeneralDataSheets(static_cast<int>(rows.size()),
                                           static_cast<int>(docs.size()), a3),
                      reg.generalSheets);
            std::vector<std::string> all;
            for (int s = 1; s <= reg.generalSheets; ++s) {
                const std::string path = Render(&DOCFLAGS::generalData, s, listN + s - 1);
                ASSERT_FALSE(path.empty());
                const auto texts = Texts(path);
                all.insert(all.end(), texts.begin(), texts.end());
            }
            EXPECT_TRUE(Has(all, "Ведомость рабочих чертежей основного комплекта КЖ"));
            EXPECT_TRUE(Has(all, "Ведомость ссылочных и прилагаемых документов"));
            int beams = 0;
            for (int b = 0; b < gDesBalkaArmCount; ++b) beams += gBalkaArm[b].sheetCount > 0;
            EXPECT_EQ(CountPrefix(all, "Балка Бм"), beams);
            EXPECT_EQ(CountPrefix(all, "Колонна Км"), reg.kolonCount);
            int spatial = 0;
            for (int i = 0; i < gKar.Count(); ++i) spatial += gKar[i].kind == 5;
            EXPECT_EQ(CountPrefix(all, "Каркас плоский КР"), gKar.Count() - spatial);
            EXPECT_EQ(CountPrefix(all, "Каркас пространственный КР"), spatial);
            EXPECT_EQ(CountPrefix(all, "Сетка арматурная С"), gNet.Count());
            EXPECT_TRUE(Has(all, "ГОСТ 14098-91"));
            EXPECT_TRUE(Has(all, "Спецификация сводная"));
            EXPECT_TRUE(Has(all, "Ведомость деталей"));
            // The notes on the last A3 sheet when the register put them there, else on a sheet
            // of their own.
            const bool shared = reg.notesSheet == listN + reg.generalSheets - 1;
            EXPECT_EQ(Has(all, "ОБЩИЕ   УКАЗАНИЯ"), a3 && shared);
            EXPECT_EQ(Has(all, "Общие данные. Общие указания."), a3 && shared);
            // The summary specification's range and its note.
            EXPECT_TRUE(Has(all, std::to_string(reg.specFirstSheet) + "-" +
                                     std::to_string(reg.specFirstSheet + reg.specSheets - 1)));
            EXPECT_TRUE(Has(all, "на " + std::to_string(reg.specSheets) + "-х листах"));
            ReleaseDrawingsResults();
        }
    }
}

// The sheet list is made once for all the general-data sheets: a change to anything it is made
// of is drawn, and undoing it draws the old list again.
TEST_F(GeneralDataFloor, TheDrawnSheetListFollowsWhatItIsMadeOf) {
    gFormat = 1;
    gListN = 1;
    ASSERT_EQ(Open(0), 0);
    const DOCREG& reg = gBeamAll.docReg;
    ASSERT_NE(gPlateM, nullptr);
    int beam = 0, column = 0;
    while (beam < gDesBalkaArmCount && gBalkaArm[beam].sheetCount <= 0) ++beam;
    while (column < gDesKolonCount && gKolonArm[column].sheetCount <= 0) ++column;
    ASSERT_LT(beam, gDesBalkaArmCount);
    ASSERT_LT(column, gDesKolonCount);
    auto drawn = [&] {
        std::vector<std::string> all;
        for (int s = 1; s <= reg.generalSheets; ++s) {
            const auto texts = Texts(Render(&DOCFLAGS::generalData, s, s));
            all.insert(all.end(), texts.begin(), texts.end());
        }
        return all;
    };
    const std::vector<std::string> base = drawn();
    struct Change {
        const char* what;
        std::function<void(int)> shift;
    };
    const std::vector<Change> changes = {
        {"a beam's first sheet", [&](int by) { gBalkaArm[beam].firstSheet += by; }},
        {"a column's first sheet", [&](int by) { gKolonArm[column].firstSheet += by; }},
        {"the slabs' bill sheet", [](int by) { gPlateM->billSheet += by; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.shift(900);
        EXPECT_NE(drawn(), base);
        c.shift(-900);
        EXPECT_EQ(drawn(), base);
    }
    ReleaseDrawingsResults();
}

// The first sheet of the general data of either set gives the set's number of sheets.
TEST_F(GeneralDataFloor, TheFirstSheetGivesTheSetsNumberOfSheets) {
    for (int set : {0, 1}) {
        for (int format : {1, 2}) {
            SCOPED_TRACE(testing::Message() << set << " " << format);
            gFormat = gFormatK = format;
            ASSERT_EQ(Open(set), 0);
            const DOCREG& reg = gBeamAll.docReg;
            const int total = set == 0 ? reg.totalSheets : reg.kzhiTotalSheets;
            ASSERT_GT(total, 1);
            gShtamp3 = SHTAMP3{};
            ASSERT_FALSE(
                Render(&DOCFLAGS::generalData, 1, set == 0 ? gListN : gListNKG, set == 1).empty());
            EXPECT_EQ(std::string(gShtamp3.Text71), std::to_string(total));
            ReleaseDrawingsResults();
        }
    }
}

TEST_F(GeneralDataFloor, TheProductSetListsItsDocuments) {
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        gFormatK = format;
        ASSERT_EQ(Open(1), 0);
        const DOCREG& reg = gBeamAll.docReg;
        std::vector<std::string> all;
        for (int s = 1; s <= reg.kzhiGeneralSheets; ++s) {
            const auto texts = Texts(Render(&DOCFLAGS::generalData, s, gListNKG + s - 1, true));
            EXPECT_TRUE(Has(texts, s == 1 ? "Ведомость ссылочных и прилагаемых документов"
                                          : "Ведомость ссылочных и прилагаемых документов "
                                            "(продолжение)"));
            all.insert(all.end(), texts.begin(), texts.end());
        }
        EXPECT_EQ(
            CountPrefix(all, "Каркас плоский КР") + CountPrefix(all, "Каркас пространственный КР"),
            gKar.Count());
        EXPECT_EQ(CountPrefix(all, "Сетка арматурная С"), gNet.Count());
        EXPECT_EQ(CountPrefix(all, "Прилагаемые документы"), format == 1 ? 1 : 0);
        ReleaseDrawingsResults();
    }
}

// No text of either set's general data is run through by a line of its table: the two-line
// names of the standards stand inside their rows on both formats.
TEST_F(GeneralDataFloor, NoTextOfTheListsCrossesATableLine) {
    for (int format : {1, 2}) {
        for (int set : {0, 1}) {
            SCOPED_TRACE(testing::Message() << format << " set " << set);
            gFormat = gFormatK = format;
            ASSERT_EQ(Open(set), 0);
            const DOCREG& reg = gBeamAll.docReg;
            const int sheets = set == 0 ? reg.generalSheets : reg.kzhiGeneralSheets;
            const int first = set == 0 ? gListN : gListNKG;
            int standards = 0;
            for (int s = 1; s <= sheets; ++s) {
                const std::string path = Render(&DOCFLAGS::generalData, s, first + s - 1, set == 1);
                ASSERT_FALSE(path.empty());
                const auto texts = Texts(path);
                standards += Has(texts, "ГОСТ 5781-82*");
                for (const std::string& t : StruckTexts(path)) {
                    ADD_FAILURE() << s << ": " << t;
                }
            }
            if (set == 0) {
                EXPECT_EQ(standards, 1);
            }
            ReleaseDrawingsResults();
        }
    }
}

// The sections are walked as the register counted them (number not 0, in the order of their
// numbers): a section without sheets has no row and the sheets of the next ones follow on.
TEST(GeneralDataSections, SectionsWithoutSheetsAreLeftOut) {
    RAZREZ atY[kMaxRazrez] = {};
    RAZREZ atX[kMaxRazrez] = {};
    atY[0].number = 1;
    atY[1].coord = 5.0f;  // a slot kept by its coordinate, numbered 0: no section
    atY[2].number = 3;
    atX[0].number = 2;
    RAZREZ* savedY = gRazrezAtY;
    RAZREZ* savedX = gRazrezAtX;
    const int32_t savedYCount = gRazrezAtYCount, savedXCount = gRazrezAtXCount;
    gRazrezAtY = atY;
    gRazrezAtX = atX;
    gRazrezAtYCount = 3;
    gRazrezAtXCount = 1;
    DOCREG reg{};
    reg.generalSheets = 1;
    reg.razrezCount = 3;
    reg.razrezSheets[0] = 1;
    reg.razrezSheets[1] = 0;
    reg.razrezSheets[2] = 3;
    reg.formworkSheet = 20;
    const auto rows = SheetListRows(reg, nullptr, 0, nullptr, 0, false, false);
    std::vector<std::string> sheets, notes;
    for (const ListRow& r : rows) {
        if (r.name.find(W("Разрез")) == std::string::npos) continue;
        sheets.push_back(r.first);
        notes.push_back(r.note);
    }
    EXPECT_EQ(sheets, (std::vector<std::string>{"21", "22-24"}));
    EXPECT_EQ(notes, (std::vector<std::string>{"", W("на 3-х листах")}));
    std::vector<std::string> names;
    for (const ListRow& r : rows)
        if (r.name.find(W("Разрез")) != std::string::npos) names.push_back(r.name);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find(W("Разрез 1-1")), std::string::npos);  // 2-2 has no sheets
    EXPECT_NE(names[1].find(W("Разрез 3-3")), std::string::npos);
    gRazrezAtY = savedY;
    gRazrezAtX = savedX;
    gRazrezAtYCount = savedYCount;
    gRazrezAtXCount = savedXCount;
}

// Each line of the sheet list names its sheets as their own titles do: a beam by its mark alone
// (its span sheets name their own extents), the slab layouts by what they lay out.
TEST(GeneralDataLines, TheLinesNameTheirSheetsAsTheSheetsDo) {
    PlateM* savedPlate = gPlateM;
    const int16_t savedBars = gPlitaBarsFlag;
    BALKAARM beams[1] = {};
    beams[0].beamNumber = 7;
    beams[0].firstSheet = 4;
    beams[0].sheetCount = 3;
    const struct {
        int bars;
        const char* bottom;
        const char* top;
    } cases[] = {
        {0, "Раскладка нижних сеток", "Раскладка верхних сеток"},
        {1, "Раскладка стержней по низу плиты", "Раскладка верхних стержней"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bars);
        PlateM plate{};
        plate.bottomDone = plate.topDone = 1;
        plate.meshCount = plate.topMeshCount = c.bars ? 0 : 4;
        plate.bottomSheet = 10;
        plate.topSheet = 11;
        gPlateM = &plate;
        gPlitaBarsFlag = static_cast<int16_t>(c.bars);
        DOCREG reg{};
        reg.generalSheets = 1;
        const auto rows = SheetListRows(reg, beams, 1, nullptr, 0, false, false);
        std::vector<std::string> names;
        for (const ListRow& r : rows) names.push_back(r.name);
        const auto has = [&](const std::string& name) {
            return std::find(names.begin(), names.end(), W(name.c_str())) != names.end();
        };
        EXPECT_TRUE(has("Балка Бм7. Спецификация. Ведомость расхода стали."));
        EXPECT_TRUE(has(c.bottom));
        EXPECT_TRUE(has(c.top));
    }
    gPlateM = savedPlate;
    gPlitaBarsFlag = savedBars;
}
