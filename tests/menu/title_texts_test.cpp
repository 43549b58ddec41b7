// Title-block text records: loading from their sections, the settings dialogs and the
// drawings-window dialogs.
#include "core/title_texts.h"

#include "menu_fixture.h"

namespace {

// The four records are globals, so texts loaded by one test would still be there in the next;
// zeroing them makes the tests independent of their order.
class TitleTextsTest : public MenuTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so the zeroing also removes anything the program's
        // initialisation may have put in the records.
        MenuTest::SetUp();
        std::memset(&gShtamp3, 0, sizeof gShtamp3);
        std::memset(&gShtamp4, 0, sizeof gShtamp4);
        std::memset(&gShtamp5, 0, sizeof gShtamp5);
        std::memset(&gShtamp6, 0, sizeof gShtamp6);
    }
};

TEST_F(TitleTextsTest, FormsDescribeTheirFields) {
    struct Case {
        int form, count, base;
        std::size_t size;
    };
    for (Case c : {Case{3, 74, 1200, sizeof(SHTAMP3)}, Case{4, 78, 1300, sizeof(SHTAMP4)},
                   Case{5, 55, 1400, sizeof(SHTAMP5)}, Case{6, 23, 1100, sizeof(SHTAMP6)}}) {
        const ShtampForm* f = FindShtampForm(c.form);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->fieldCount, c.count);
        EXPECT_EQ(f->editBase, c.base);
        // Field numbers start at 1 but widths is indexed from 0. The end of the last field,
        // measured from the start of the record, must equal the structure's size, so a wrong width
        // or a field missing from the form's description shows here.
        EXPECT_EQ(ShtampField(*f, c.count) + f->widths[c.count - 1] - f->record,
                  static_cast<std::ptrdiff_t>(c.size));
    }
    EXPECT_EQ(FindShtampForm(7), nullptr);
    const ShtampForm& f4 = *FindShtampForm(4);
    EXPECT_EQ(ShtampField(f4, 73), gShtamp4.Text73);
    EXPECT_EQ(ShtampField(*FindShtampForm(6), 22), gShtamp6.Text22);
}

TEST_F(TitleTextsTest, LoadingCutsLongTextsAndFillsTheSheetCountOfFormThree) {
    // Sixty characters are cut to the 50 that Text55 holds; in the same way the ten digits for
    // form 6's Text23 come back as "0123".
    ProfileWriteString("SHTAMP3", "Text55", std::string(60, 'a'), ini_);
    // Form 3 ignores the stored 7 and 8: loading puts "1" in Text70 and the argument, 23, in
    // Text71. Form 4's Text70 keeps its stored "mass", so the rule does not go by field number
    // alone.
    ProfileWriteString("SHTAMP3", "Text70", "7", ini_);
    ProfileWriteString("SHTAMP3", "Text71", "8", ini_);
    ProfileWriteString("SHTAMP3", "Text74", "last", ini_);
    ProfileWriteString("SHTAMP4", "Text70", "mass", ini_);
    ProfileWriteString("SHTAMP6", "Text23", "0123456789", ini_);
    // Old content shows that loading overwrites a field even when its key is missing.
    std::snprintf(gShtamp5.Text1, sizeof gShtamp5.Text1, "old");
    LoadShtampTexts(23);
    EXPECT_EQ(std::string(gShtamp3.Text55), std::string(50, 'a'));
    EXPECT_STREQ(gShtamp3.Text70, "1");
    EXPECT_STREQ(gShtamp3.Text71, "23");
    EXPECT_STREQ(gShtamp3.Text74, "last");
    EXPECT_STREQ(gShtamp4.Text70, "mass");
    EXPECT_STREQ(gShtamp6.Text23, "0123");
    EXPECT_STREQ(gShtamp5.Text1, "");  // a missing key of a cell without a caption: empty
}

// A fresh install stores no title-block texts: the standard captions stand in their cells, in
// every form, and the settings dialog shows them; a stored text, an empty one too, stays.
TEST_F(TitleTextsTest, AFreshInstallGetsTheStandardCaptionsAndStoredTextsStay) {
    LoadShtampTexts(5);
    const struct {
        char* field;
        const char* utf8;
    } fresh[] = {
        {gShtamp3.Text25, "Изм."},    {gShtamp3.Text26, "Кол.уч"},  {gShtamp3.Text27, "Лист"},
        {gShtamp3.Text28, "№ док."},  {gShtamp3.Text29, "Подп."},   {gShtamp3.Text30, "Дата"},
        {gShtamp3.Text31, "Разраб."}, {gShtamp3.Text35, "Пров."},   {gShtamp3.Text47, "Н.контр."},
        {gShtamp3.Text51, "Утв."},    {gShtamp3.Text66, "Стадия"},  {gShtamp3.Text68, "Листов"},
        {gShtamp4.Text28, "№ док."},  {gShtamp4.Text51, "Утв."},    {gShtamp4.Text68, "Масштаб"},
        {gShtamp4.Text74, "Листов"},  {gShtamp5.Text13, "Изм."},    {gShtamp5.Text35, "Утв."},
        {gShtamp6.Text18, "Дата"},    {gShtamp6.Text22, "Лист"},
        // Cells the user fills, and those the drawings fill, have none.
        {gShtamp3.Text1, ""},         {gShtamp3.Text32, ""},        {gShtamp3.Text56, ""},
        {gShtamp4.Text69, ""},        {gShtamp6.Text19, ""},
    };
    // The records hold CP1251 bytes while the table is written in UTF-8, so the expected text is
    // converted first.
    for (const auto& f : fresh) EXPECT_EQ(std::string(f.field), Cp(f.utf8)) << f.utf8;
    EXPECT_STREQ(gShtamp3.Text70, "1");
    EXPECT_STREQ(gShtamp3.Text71, "5");

    ProfileWriteString("SHTAMP3", "Text31", Cp("Разработал"), ini_);
    // An empty stored text counts as stored, so the caption does not come back. Text26, which has
    // no key, still gets its own.
    ProfileWriteString("SHTAMP3", "Text25", "", ini_);
    LoadShtampTexts(5);
    EXPECT_EQ(std::string(gShtamp3.Text31), Cp("Разработал"));
    EXPECT_STREQ(gShtamp3.Text25, "");
    EXPECT_EQ(std::string(gShtamp3.Text26), Cp("Кол.уч"));

    const std::vector<std::string> shown = LoadShtampSettingsDialog(*FindShtampForm(6));
    ASSERT_EQ(shown.size(), 23u);
    // The edits are indexed from 0, so shown[12] is Text13 and shown[21] is Text22.
    EXPECT_EQ(shown[12], Cp("Изм."));
    EXPECT_EQ(shown[21], Cp("Лист"));
}

TEST_F(TitleTextsTest, SettingsDialogWritesEveryKeyAndCutsToTheWidth) {
    const ShtampForm& f3 = *FindShtampForm(3);
    ProfileWriteString("SHTAMP3", "Text70", "9", ini_);
    std::vector<std::string> edits = LoadShtampSettingsDialog(f3);
    ASSERT_EQ(edits.size(), 74u);
    EXPECT_EQ(edits[69], "9");  // the dialog shows the stored sheet number
    edits[0] = std::string(20, 'x');
    // With true the texts go to the record and the settings file, both cut to the field's width:
    // twenty x's become six in each.
    StoreShtampDialog(f3, edits, true);
    EXPECT_EQ(std::string(gShtamp3.Text1), std::string(6, 'x'));
    EXPECT_EQ(Ini("SHTAMP3", "Text1"), std::string(6, 'x'));
    EXPECT_EQ(Ini("SHTAMP3", "Text70"), "9");
    for (int n = 1; n <= 74; ++n) {
        // Empty texts must be written as well. A key left out would count as missing, and the next
        // load would put the standard caption back into a cell the user had cleared.
        EXPECT_NE(Ini("SHTAMP3", ("Text" + std::to_string(n)).c_str()), "<none>") << n;
    }
}

TEST_F(TitleTextsTest, CancelStillLeavesTheStoredTextsInTheRecord) {
    ProfileWriteString("SHTAMP4", "Text55", "stored", ini_);
    std::snprintf(gShtamp4.Text55, sizeof gShtamp4.Text55, "in memory");
    // The returned edits are dropped on purpose: filling them already loads the record from the
    // settings, so "in memory" is replaced without any store.
    LoadShtampSettingsDialog(*FindShtampForm(4));
    EXPECT_STREQ(gShtamp4.Text55, "stored");
}

TEST_F(TitleTextsTest, FormSixShowsItsGeneratedFieldsBlank) {
    ProfileWriteString("SHTAMP6", "Text20", "title", ini_);
    ProfileWriteString("SHTAMP6", "Text22", "Sh.", ini_);
    std::vector<std::string> edits = LoadShtampSettingsDialog(*FindShtampForm(6));
    // Edits 19, 20 and 22 are Text20, Text21 and Text23; the stored "title" is not shown, while
    // Text22 keeps its "Sh.".
    EXPECT_EQ(edits[19], " ");
    EXPECT_EQ(edits[20], " ");
    EXPECT_EQ(edits[22], " ");
    EXPECT_EQ(edits[21], "Sh.");
    // Storing the edits unchanged still replaces "title", because the blank shown for Text20 is
    // what gets written.
    StoreShtampDialog(*FindShtampForm(6), edits, true);
    EXPECT_EQ(Ini("SHTAMP6", "Text20"), "");  // the profile drops the blank
}

TEST_F(TitleTextsTest, DrawingsWindowDialogChangesTheRecordOnly) {
    const ShtampForm& f5 = *FindShtampForm(5);
    std::snprintf(gShtamp5.Text39, sizeof gShtamp5.Text39, "line");
    // These texts come from the record, not the settings file, which does not exist in this test.
    std::vector<std::string> edits = ShtampDialogTexts(f5);
    EXPECT_EQ(edits[38], "line");
    edits[46] = "cap";
    StoreShtampDialog(f5, edits, false);
    EXPECT_STREQ(gShtamp5.Text47, "cap");
    // Holds only while nothing in the set-up writes to ini_; a settings write added there would
    // make this check fail.
    EXPECT_FALSE(Exists(ini_));
}

}  // namespace
