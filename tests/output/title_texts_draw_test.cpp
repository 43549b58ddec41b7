// The texts of title-block forms 3, 4 and 6: the fit rule, their DXF places and device cells,
// and the split of the project texts into title lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/title_texts.h"
#include "graphics/draw_state.h"
#include "graphics/dxf_file.h"
#include "output/load_results.h"
#include "output/page_setup.h"
#include "output/title_block_texts.h"
#include "output/title_lines.h"
#include "platform/testing/recording_dc.h"
#include "sheet_support.h"

namespace {

void Fill(int form, int field, const std::string& text) {
    const ShtampForm& f = *FindShtampForm(form);
    char* p = ShtampField(f, field);
    std::strncpy(p, text.c_str(), f.widths[field - 1] - 1u);
    p[f.widths[field - 1] - 1] = '\0';
}

// Every field of a form set to its own number "N".
void Number(int form) {
    const ShtampForm& f = *FindShtampForm(form);
    for (int n = 1; n <= f.fieldCount; ++n) Fill(form, n, std::to_string(n));
}

std::vector<SheetEntity> WriteForm(int form, const std::string& name,
                                   std::vector<std::string>& files) {
    const std::string path = OutputScratchDir("texts") + "/" + name + ".DXF";
    OpenDxfFileAt(path, 1);
    WriteTitleBlockTexts(nullptr, gDraw.page, form);
    WriteDxfTrailer();
    files.push_back(path);
    return ReadDxfEntities(path);
}

const SheetEntity* TextNamed(const std::vector<SheetEntity>& all, const std::string& text) {
    for (const SheetEntity& e : all) {
        if (e.type == "TEXT" && e.Str(1) == text) return &e;
    }
    return nullptr;
}

class TitleTexts : public ::testing::Test {
protected:
    void SetUp() override { ResetPageState(1, true); }
};

}  // namespace

TEST_F(TitleTexts, FitCellTextCountsCharactersTimesTheFirstHeight) {
    gDraw.textH1 = 45;
    char buffer[60];
    struct Case {
        const char* text;
        float width;
        int result;
    };
    // A 10 mm column tests against 9 mm = 90 units: five characters fit exactly, six do not.
    for (const Case c : {Case{"12345", 90, 0}, Case{"123456", 90, 1}, Case{" ", 90, 0},
                         Case{"", 0, 0}, Case{"1", 17.9f, 1}}) {
        EXPECT_EQ(FitCellText(c.text, c.width, buffer), c.result) << c.text;
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(TitleTexts, Form3InDxfCentresShortTextsAndFitsLongOnesBetweenTheCellSides) {
    Number(3);
    gDraw.textH1 = 63;  // 3.5 mm texts: a full 50-character name overflows its 118 mm
    Fill(3, 56, "Long project name that surely is wider than one hundred and eighteen");
    Fill(3, 5, "123456789012");  // a 15 mm column, 14 mm test: ten characters are too wide
    Fill(3, 55, "never drawn");
    Fill(3, 70, "123456789");  // the sheet cells are centred however long (8 characters kept)
    std::vector<std::string> files;
    const auto all = WriteForm(3, "form3", files);
    EXPECT_EQ(EntitiesOf(all, "TEXT", "Text").size(), 73u);
    EXPECT_EQ(TextNamed(all, "never drawn"), nullptr);
    // A4 portrait: the right edge is 205 mm, the bottom 0.
    struct Place {
        std::string text;
        int align;
        double x, y;
    };
    const Place places[] = {
        {"1", 1, 205 - 180, 51},       {"6", 1, 205 - 125, 51}, {"31", 1, 205 - 175, 26},
        {"54", 1, 205 - 125, 1},       {"57", 1, 205 - 60, 41}, {"63", 1, 205 - 85, 11},
        {"66", 1, 205 - 43, 26},       {"69", 1, 205 - 43, 19}, {"71", 1, 205 - 11, 19},
        {"12345678", 1, 205 - 28, 19}, {"74", 1, 205 - 25, 1},
    };
    for (const Place& p : places) {
        const SheetEntity* e = TextNamed(all, p.text);
        ASSERT_NE(e, nullptr) << p.text;
        EXPECT_EQ(e->Str(72), std::to_string(p.align)) << p.text;
        EXPECT_NEAR(e->Real(10), p.x, 1e-3) << p.text;
        EXPECT_NEAR(e->Real(20), p.y, 1e-3) << p.text;
        EXPECT_DOUBLE_EQ(e->Real(50), 0);
    }
    // Fitted texts run between the cell's sides inset by a fifth of the text height (9 units).
    const SheetEntity* name = TextNamed(all, "Long project name that surely is wider than one hu");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Str(72), "5");
    EXPECT_NEAR(name->Real(10), 86.2, 1e-3);   // trunc(2050 - 1200 + 12.6) units
    EXPECT_NEAR(name->Real(11), 203.7, 1e-3);  // trunc(2050 - 12.6)
    EXPECT_NEAR(name->Real(20), 49, 1e-3);
    const SheetEntity* wide = TextNamed(all, "1234567890");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Str(72), "5");
    EXPECT_NEAR(wide->Real(10), 61.2, 1e-3);
    EXPECT_NEAR(wide->Real(11), 73.7, 1e-3);
    CheckDxfFiles(files);
}

TEST_F(TitleTexts, Form4And6InDxfUseTheirOwnCentresAndOrder) {
    Number(4);
    std::vector<std::string> files;
    const auto f4 = WriteForm(4, "form4", files);
    const std::vector<std::string> texts = TextsOf(f4);
    ASSERT_EQ(texts.size(), 78u);
    // The labels of the sheet row come before their values.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 71, texts.begin() + 78),
              (std::vector<std::string>{"72", "74", "73", "75", "76", "77", "78"}));
    struct Place {
        std::string text;
        int align;
        double x, y;
    };
    for (const Place& p : {Place{"55", 1, 205 - 60, 51}, Place{"66", 1, 205 - 42.5, 36},
                           Place{"70", 1, 205 - 27.5, 25}, Place{"71", 1, 205 - 10, 25},
                           Place{"72", 0, 205 - 49 + 0.9, 16}, Place{"74", 0, 205 - 29 + 0.9, 16},
                           Place{"75", 1, 205 - 9, 16}, Place{"78", 1, 205 - 25, 1}}) {
        const SheetEntity* e = TextNamed(f4, p.text);
        ASSERT_NE(e, nullptr) << p.text;
        EXPECT_EQ(e->Str(72), std::to_string(p.align)) << p.text;
        EXPECT_NEAR(e->Real(10), p.x, 1e-3) << p.text;
        EXPECT_NEAR(e->Real(20), p.y, 1e-3) << p.text;
    }
    Number(6);
    Fill(6, 20, "A title far longer than the cell can hold at all");
    const auto f6 = WriteForm(6, "form6", files);
    ASSERT_EQ(TextsOf(f6).size(), 23u);
    // The title is centred whatever its length; the sheet number sits at 3 mm.
    // The field holds 39 characters.
    const SheetEntity* title39 = TextNamed(f6, "A title far longer than the cell can ho");
    ASSERT_NE(title39, nullptr);
    EXPECT_EQ(title39->Str(72), "1");
    EXPECT_NEAR(title39->Real(10), 205 - 65, 1e-3);
    const SheetEntity* sheet = TextNamed(f6, "23");
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(sheet->Real(20), 3, 1e-3);
    EXPECT_NEAR(TextNamed(f6, "13")->Real(20), 1, 1e-3);
    CheckDxfFiles(files);
}

TEST_F(TitleTexts, DeviceCellsAreLoweredByTheOffsetOfTheDevice) {
    Number(6);
    const RECT page{0, 0, 2000, 1000};
    gDraw.unitsPerMm = 10.0f;
    struct Case {
        int technology;
        int16_t normal;
        int dy;
    };
    gDraw.textH3 = 65;
    for (const Case c :
         {Case{DT_RASDISPLAY, 1, 0}, Case{DT_RASDISPLAY, 0, 2}, Case{DT_RASPRINTER, 1, 16}}) {
        gScreenSheetNormal = c.normal;
        RecordingDc dc;
        dc.SetDeviceCap(TECHNOLOGY, c.technology);
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        dc.Clear();
        DrawShtamp6Texts(dc, page);
        const auto calls = dc.CallsNamed("DrawText");
        ASSERT_EQ(calls.size(), 23u);
        // Text1: 2 units in from the cell's left side, left part format.
        EXPECT_EQ(calls[0], "DrawText " + std::to_string(2000 - 1850 + 2) + " " +
                                std::to_string(1000 - 150 + c.dy) + " " +
                                std::to_string(2000 - 1750) + " " +
                                std::to_string(1000 - 100 + c.dy) + " 4 \"1\"");
        // Text19 wraps and is centred; Text23 is never lowered.
        EXPECT_EQ(calls[18], "DrawText 800 " + std::to_string(850 + c.dy) + " 1900 " +
                                 std::to_string(900 + c.dy) + " 21 \"19\"");
        EXPECT_EQ(calls[22], "DrawText 1900 930 2000 1000 5 \"23\"");
        // The alignment is TA_LEFT | TA_TOP while drawing and the caller's afterwards.
        EXPECT_EQ(dc.Calls().front(), "SetTextAlign 0");
        EXPECT_EQ(dc.Calls().back(), "SetTextAlign 30");
    }
    gScreenSheetNormal = 0;
}

// On a device a one-line cell text wider than its cell is drawn in a font made smaller in
// proportion, which fits it; a text that fits, and a wrapping line, keep the caller's font, and
// the caller's font is selected again afterwards.
TEST_F(TitleTexts, DeviceCellTextsWiderThanTheirCellsAreDrawnSmallerToFit) {
    Number(6);
    Fill(6, 14, "Kol.uc");  // 10 mm = 100 units, less the inset: six 20-unit letters do not fit
    Fill(6, 19, std::string(60, 'w'));  // the wrapping line is left to wrap
    const RECT page{0, 0, 2000, 1000};
    gDraw.unitsPerMm = 10.0f;
    RecordingDc dc;
    dc.SetDeviceCap(TECHNOLOGY, DT_RASPRINTER);
    LOGFONT lf;
    lf.lfHeight = -40;  // letters 20 units wide
    const DcFont font = CreateFontIndirect(lf);
    dc.SelectFont(font);
    dc.Clear();
    DrawShtamp6Texts(dc, page);
    const std::vector<std::string> fonts = dc.CallsNamed("SelectFont");
    ASSERT_EQ(fonts.size(), 2u);  // one smaller font for Text14, then the caller's again
    const int room = (2000 - 1750) - (2000 - 1850 + 2) - 1;  // 97
    const int smaller = -40 * room / (6 * 20);
    EXPECT_EQ(fonts[0].rfind("SelectFont " + std::to_string(smaller) + " 0 ", 0), 0u) << fonts[0];
    EXPECT_EQ(fonts[1], "SelectFont " + RecordingDc::Describe(font));
    EXPECT_LE(6 * ((-smaller + 1) / 2), room);
    EXPECT_EQ(dc.CurrentFont(), font);
}

TEST(TitleLines, SplitsAsThePartsRulesSayUpToTwiceTheLimit) {
    struct Case {
        std::string source;
        int n;
        int count;
        std::string l1, l2, l3;
    };
    const std::string sixty = std::string(20, 'a') + " " + std::string(39, 'b');
    const Case cases[] = {
        {"", 5, 1, "", "", ""},
        {"abcd", 5, 1, "abcd", "", ""},
        {"abcd efgh", 5, 3, "abcd", "efgh", ""},
        {"ab cd", 5, 2, "ab", "cd", ""},
        {sixty, 51, 2, std::string(20, 'a'), std::string(39, 'b'), ""},
        // The second blank ends line 2 and begins line 3.
        {"aaaa bbb cccc", 7, 3, "aaaa", "bbb ", " cccc"},
        // The search for the second blank starts at half the rest: a blank before it is passed.
        {"first part second", 10, 3, "first", "part seco", "nd"},
        // A leading blank and no other blank to the middle: line 1 empty, the rest cut.
        {" abcdefgh", 5, 2, "", "abcd", ""},
        // No blank within the first n characters: line 1 is cut to n - 1.
        {"abcdefgh", 5, 2, "abcd", "gh", ""},
    };
    for (const Case& c : cases) {
        char l1[52], l2[52], l3[52];
        int count = 3;
        SplitText3Lines(c.source.c_str(), l1, l2, l3, c.n, &count);
        EXPECT_EQ(count, c.count) << c.source;
        EXPECT_EQ(l1, c.l1) << c.source;
        EXPECT_EQ(l2, c.l2) << c.source;
        EXPECT_EQ(l3, c.l3) << c.source;
    }
}

TEST(TitleLines, ATextOfTwiceTheLimitOrMoreLosesNoWordBeforeTheLastLine) {
    char l1[52], l2[52], l3[52];
    int count = 3;
    // 25-wide fields: 24 characters a line.
    const std::string text = "Жилой дом с встроенными помещениями общественного назначения";
    SplitText3Lines(W(text.c_str()).c_str(), l1, l2, l3, 25, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(l1), W("Жилой дом с встроенными"));
    EXPECT_EQ(std::string(l2), W("помещениями"));
    EXPECT_EQ(std::string(l3), W("общественного назначения"));
    // Longer than three lines: the last line is cut at the field; every line fits its field.
    const std::string longer(128, 'x');
    count = 3;
    SplitText3Lines((std::string("word ") + longer).c_str(), l1, l2, l3, 30, &count);
    for (const char* l : {l1, l2, l3}) EXPECT_LE(std::strlen(l), 29u);
    EXPECT_STREQ(l1, "word");
    EXPECT_EQ(std::string(l2), std::string(29, 'x'));
    EXPECT_EQ(std::string(l3), std::string(29, 'x'));
    // Two lines allowed: the rest goes into the second, cut there.
    int two = 2;
    SplitText3Lines("aaaa bbbb cccc dddd eeee", l1, l2, l3, 6, &two);
    EXPECT_EQ(two, 2);
    EXPECT_STREQ(l1, "aaaa");
    EXPECT_STREQ(l2, "bbbb ");
    EXPECT_STREQ(l3, "");
}

TEST(TitleLines, ALineOfOneStandsInTheMiddleField) {
    char f1[30] = "x", f2[30] = "x", f3[30] = "x";
    SplitTitleIntoFields("Short", 30, f1, f2, f3);
    EXPECT_STREQ(f1, "");
    EXPECT_STREQ(f2, "Short");
    EXPECT_STREQ(f3, "");
    SplitTitleIntoFields("first part sec", 10, f1, f2, f3);
    EXPECT_STREQ(f1, "first");
    EXPECT_STREQ(f2, "part sec");
    EXPECT_STREQ(f3, "");
}

TEST(TitleLines, TheProjectTextsFillTheirFieldsOfEveryForm) {
    std::strcpy(gPrjText4, "Short title");
    std::strcpy(gPrjText3, "Office block on the corner of the two streets");
    std::strcpy(gPrjText2, "City design institute of the north");
    SplitShtamp3Titles();
    SplitShtamp4Title();
    SplitShtamp5Title();
    EXPECT_STREQ(gShtamp3.Text57, "");
    EXPECT_STREQ(gShtamp3.Text58, "Short title");
    EXPECT_STREQ(gShtamp3.Text59, "");
    // 45 characters against 30: two lines at the blank before the middle.
    EXPECT_STREQ(gShtamp3.Text60, "Office block on the");
    EXPECT_STREQ(gShtamp3.Text61, "corner of the two streets");
    for (const char* f : {gShtamp3.Text72, gShtamp4.Text76, gShtamp5.Text53}) {
        EXPECT_STREQ(f, "City design");
    }
    EXPECT_STREQ(gShtamp4.Text77, "institute of the north");
    EXPECT_STREQ(gShtamp5.Text55, "");
}
