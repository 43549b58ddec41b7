// The core services: boxes, strings and paths, rounding to a step, number lists and parsers.
#include <gtest/gtest.h>

#include <cstring>

#include "core/bit_set.h"
#include "core/byte_copy.h"
#include "core/message_boxes.h"
#include "core/number_list.h"
#include "core/number_parsing.h"
#include "core/printer_choice.h"
#include "core/program_path.h"
#include "core/rounding.h"
#include "core/strings.h"
#include "core/window_placement.h"
#include "platform/cp1251.h"
#include "platform/paths.h"
#include "platform/testing/scripted_ui.h"

namespace {

// Rounding up forgives a tiny excess: 1200.004 stays 1200, while 1201 goes to 1250. An exact half
// goes down in the nearest mode, so 1225 gives 1200 and 1226 gives 1250. Negative lengths go
// toward zero in all three modes: -1230 gives -1200.
TEST(RoundToStep, Modes) {
    struct Case {
        float length;
        RoundMode mode;
        // A step of zero returns the length unchanged.
        float step;
        float expected;
    } cases[] = {
        {1230, kRoundDown, 50, 1200},      {1230, kRoundNearest, 50, 1250},
        {1230, kRoundUp, 50, 1250},        {1225, kRoundNearest, 50, 1200},
        {1226, kRoundNearest, 50, 1250},   {1200.004f, kRoundUp, 50, 1200},
        {1201, kRoundUp, 50, 1250},        {1200, kRoundUp, 50, 1200},
        {1249.9f, kRoundDown, 50, 1200},   {-1230, kRoundDown, 50, -1200},
        {-1230, kRoundNearest, 50, -1200}, {-1230, kRoundUp, 50, -1200},
        {0.37f, kRoundUp, 0.1f, 0.4f},     {1230, kRoundNearest, 0, 1230},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RoundToStep(c.length, c.mode, c.step), c.expected)
            << c.length << " mode " << c.mode << " step " << c.step;
    }
}

// Blanks and semicolons separate items, "2-4" is a range, and "1r9 4" runs from 1 to 9 in steps of
// 4, giving 1, 5 and 9. The numbers come out sorted and without repeats.
TEST(ParseNumberList, Cases) {
    struct Case {
        const char* text;
        // 0 when the list is taken as it stands, -1 when it is usable but something was dropped, 1
        // when it is refused.
        int result;
        // Several reasons can be set together: "12" is out of range and, with nothing else in the
        // list, also leaves it empty.
        std::uint8_t bits;
        std::vector<std::uint16_t> numbers;  // empty with count left unchanged when finished early
        // False when the parser gives up before it hands over any result; the count then keeps its
        // old value.
        bool collected;
    } cases[] = {
        {"1 3 5", 0, 0, {1, 3, 5}, true},
        {"1-4;7", 1, kListSyntax | kListNotInteger, {}, false},
        {"2-4 8", 0, 0, {2, 3, 4, 8}, true},
        {"1r9 4", 0, 0, {1, 5, 9}, true},
        {"1 R 9 4", 0, 0, {1, 5, 9}, true},
        {"3 3", -1, kListRepeated, {3}, true},
        {"12", 1, kListOutOfRange | kListEmpty, {}, true},
        {"5-2", 1, kListBackward, {5}, true},
        {"", 1, kListEmpty, {}, true},
        {"   ", 1, kListEmpty, {}, true},
        {"-3", 1, kListSyntax, {}, false},
        {"r3", 1, kListSyntax, {}, false},
        {"7;2;;9", 0, 0, {2, 7, 9}, true},
        {"8-12", -1, kListOutOfRange, {8, 9, 10}, true},
        {"2-5 4", -1, kListRepeated, {2, 3, 4, 5}, true},
        {"x", 1, kListNotInteger, {}, false},
        {"1-", 1, kListSyntax, {1}, true},
        {"1r9", 1, kListSyntax, {}, false},
        {"1r9 0", 1, kListSyntax, {1}, true},
        {"1-9.7", 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {"70001", -1 + 2, kListOutOfRange | kListEmpty, {}, true},
        {"1-65535", -1, kListOutOfRange, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"1r65535 65534", -1, kListOutOfRange, {1}, true},
    };
    for (const Case& c : cases) {
        // As large as the limit passed below, so a number above 10 must be dropped and not stored:
        // "8-12" keeps 8, 9 and 10. The cases near 65535 check that a 16-bit sum does not wrap
        // back into the range.
        std::uint16_t numbers[10] = {};
        std::uint16_t count = 99;
        // The first byte starts full to show that the parser clears old bits; the second must
        // survive, since only one byte belongs to the parser.
        std::uint8_t bits[2] = {0xFF, 0xEE};
        int result = ParseNumberList(c.text, 10, &count, numbers, bits);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(bits[0], c.bits) << c.text;
        EXPECT_EQ(bits[1], 0xEE) << c.text;
        if (!c.collected) {
            EXPECT_EQ(count, 99) << c.text;
            continue;
        }
        // Stops the test on a wrong count, because the loop below compares only as many numbers as
        // are expected.
        ASSERT_EQ(count, c.numbers.size()) << c.text;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(numbers[i], c.numbers[i]);
    }
}

TEST(ParseNumberList, LargeListStaysFast) {
    // The stepped item already gives all the numbers from 1 to 500, so each of the 500 that follow
    // is a repeat met with the list full.
    std::string text = "1r500 1 ";
    for (int i = 500; i >= 1; --i) text += std::to_string(i) + ";";
    std::vector<std::uint16_t> numbers(500);
    std::uint16_t count = 0;
    std::uint8_t bits = 0;
    EXPECT_EQ(ParseNumberList(text.c_str(), 500, &count, numbers.data(), &bits), -1);
    EXPECT_EQ(bits, kListRepeated);
    EXPECT_EQ(count, 500);
    // The text ends with 1, yet 500 comes last: the result is in rising order.
    EXPECT_EQ(numbers[499], 500);
}

// Strict means that the whole text must be a number. Leading blanks and a sign are accepted, but a
// trailing blank or letter is an error, and so is a value too large for the type. The value is 0
// on every error.
TEST(StrictParsers, Cases) {
    struct IntCase {
        const char* text;
        int value;
        int error;
    } ints[] = {
        {"0", 0, 0},   {" 42", 42, 0}, {"42 ", 0, 1},         {"", 0, 1},   {"-7", -7, 0},
        {"abc", 0, 1}, {"4x", 0, 1},   {"99999999999", 0, 1}, {"00", 0, 0}, {"+5", 5, 0},
    };
    for (const IntCase& c : ints) {
        // Neither 0 nor 1, so a parser that left the flag unset on success would be noticed.
        std::uint8_t error = 9;
        EXPECT_EQ(ParseInt(c.text, &error), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Unlike ParseInt, ParseDouble takes an empty or blank text as 0 without an error.
    struct DoubleCase {
        const char* text;
        double value;
        int error;
    } doubles[] = {
        {"2.5", 2.5, 0}, {"  -1e3", -1000, 0}, {"", 0, 0},    {"   ", 0, 0}, {"1e400", 0, 1},
        {"1.5 ", 0, 1},  {"1,5", 0, 1},        {"abc", 0, 1}, {"inf", 0, 1}, {"nan", 0, 1},
    };
    for (const DoubleCase& c : doubles) {
        std::uint8_t error = 9;
        EXPECT_DOUBLE_EQ(ParseDouble(c.text, &error), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::uint8_t error = 0;
    // A minus sign is refused and not wrapped round to a huge unsigned value.
    EXPECT_EQ(ParseUnsigned("-1", &error), 0u);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(ParseUnsigned(" 17", &error), 17u);
    EXPECT_EQ(error, 0);
}

// Looser than the strict parsers about what follows the number: " 3e2x" reads as 300. Empty text
// counts as a failure here, as do infinities, NaN and values beyond the range of a float, such as
// 1e39.
TEST(DialogNumbers, ReadAndWrite) {
    struct Case {
        const char* text;
        float value;
        int result;
    } cases[] = {{"2.5", 2.5f, 1}, {"abc", 0, 0},     {"", 0, 0},
                 {"   ", 0, 0},    {" 3e2x", 300, 1}, {"inf", 0, 0},
                 {"nan", 0, 0},    {"1e39", 0, 0},    {"-1e38", -1e38f, 1}};
    for (const Case& c : cases) {
        // Starts at -1 to show that a failure stores 0 and does not leave the old value.
        float v = -1;
        EXPECT_EQ(ParseDlgNumber(c.text, &v), c.result) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(FormatDlgNumber(2.5f), "2.5");
    // Six significant digits are kept, so reading this text back gives 1234570 and not the
    // original number.
    EXPECT_EQ(FormatDlgNumber(1234567.0f), "1.23457e+06");
    EXPECT_EQ(FormatDlgNumber(0.0f), "0");
}

TEST(Bits, LeastSignificantFirst) {
    std::uint8_t bits[3] = {};
    SetBit(bits, 0);
    // Bit n is in byte n / 8 under the mask 1 << (n % 8): bit 9 is in byte 1 as 0x02, and bit 23
    // in byte 2 as 0x80.
    SetBit(bits, 9);
    SetBit(bits, 23);
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(bits[2], 0x80);
    EXPECT_EQ(IsBitSet(bits, 9), 1);
    EXPECT_EQ(IsBitSet(bits, 8), 0);
    EXPECT_EQ(IsBitSet(bits, 23), 1);
}

TEST(CopyBytes, ForwardOneAtATime) {
    char buf[8] = "abcdefg";
    // The ranges overlap by design. Each step reads the byte that the step before has just
    // written, so the "a" spreads; memmove would give "aabcdfg" instead.
    CopyBytes(buf + 1, buf, 4);  // the leading byte repeats forward
    EXPECT_STREQ(buf, "aaaaafg");
}

// A null pointer ends the list of lines, so each call needs one. With none before it the box is
// empty. A fifth line is dropped, and the fourth then ends in a blank.
TEST(FatalBox, JoinsUpToFourLines) {
    ScriptedUi ui;
    // While ScriptedUi is in place the end of the program is an exception, which lets one test
    // make several fatal calls.
    EXPECT_THROW(FatalBox("one", nullptr), ProgramEnded);
    EXPECT_THROW(FatalBox(nullptr), ProgramEnded);
    EXPECT_THROW(FatalBox("a", "b", nullptr), ProgramEnded);
    EXPECT_THROW(FatalBox("a", "b", "c", nullptr), ProgramEnded);
    EXPECT_THROW(FatalBox("a", "b", "c", "d", "e", nullptr), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 5u);
    EXPECT_EQ(ui.boxes[0].text, "one");
    EXPECT_EQ(ui.boxes[1].text, "");
    EXPECT_EQ(ui.boxes[2].text, "a\nb");
    EXPECT_EQ(ui.boxes[3].text, "a\nb\nc");
    EXPECT_EQ(ui.boxes[4].text, "a\nb\nc\nd ");
    for (const auto& box : ui.boxes) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, Utf8ToCp1251("ЗЕМБРАЛ"));
        EXPECT_EQ(box.icon, BoxIcon::Stop);
    }
}

TEST(FatalBoxDeathTest, EndsTheProcessWithCodeOne) {
    // This style starts the test program afresh for the child process, so the child does not
    // depend on threads of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No ScriptedUi here: the process really exits, and the message must appear on its standard
    // error.
    EXPECT_EXIT(FatalBox("Fatal", nullptr), testing::ExitedWithCode(1), "Fatal");
}

TEST(Boxes, MsgBoxErrorBoxAndCutting) {
    ScriptedUi ui;
    ui.answers = {IDOK};
    // MsgBox returns 0 here, while ErrorBox below returns IDOK.
    EXPECT_EQ(MsgBox("Файл %s \n не может быть открыт.", "a.dxf"), 0);
    std::string longText(700, 'x');
    MsgBox("%s", longText.c_str());
    EXPECT_EQ(ErrorBox(reinterpret_cast<WindowRef>(0x10), longText.c_str()), IDOK);
    EXPECT_EQ(ErrorBoxId(nullptr, 10000), IDOK);
    ASSERT_EQ(ui.boxes.size(), 4u);
    // The text is compared as the UTF-8 it was passed in, so MsgBox does not convert it; only the
    // caption is CP1251.
    EXPECT_EQ(ui.boxes[0].text, "Файл a.dxf \n не может быть открыт.");
    EXPECT_EQ(ui.boxes[0].caption, Utf8ToCp1251("ЗЕМБРАЛ"));
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::Ok);
    // Both texts had 700 characters: MsgBox cuts at 255 and ErrorBox at 511.
    EXPECT_EQ(ui.boxes[1].text.size(), 255u);
    EXPECT_EQ(ui.boxes[2].text.size(), 511u);
    EXPECT_EQ(ui.boxes[2].owner, reinterpret_cast<WindowRef>(0x10));
    const char* error = "\xCE\xF8\xE8\xE1\xEA\xE0";  // "Ошибка" in CP1251
    EXPECT_EQ(ui.boxes[2].caption, error);
    EXPECT_EQ(ui.boxes[3].text, error);
    EXPECT_EQ(ui.boxes[3].icon, BoxIcon::Stop);
}

// The pointer returned is the shared gStrBuf, so a text needed after the next LoadStr must be
// copied first.
TEST(Strings, LoadStrSharesOneBuffer) {
    char* text = LoadStr(10000);
    ASSERT_EQ(text, gStrBuf);
    EXPECT_STREQ(text, "\xCE\xF8\xE8\xE1\xEA\xE0");
    EXPECT_EQ(LoadStr(987654), nullptr);
    ASSERT_NE(LoadStr(1), nullptr);
    EXPECT_STREQ(text, "\xC7\xC5\xCC\xC1\xD0\xC0\xCB");  // "ЗЕМБРАЛ": the buffer was reused
}

TEST(Paths, ProgramPathDropsTheGivenFolder) {
    // The program folder is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    std::string saved = ProgramFolder();
    SetProgramFolder("/opt/zem");
    EXPECT_STREQ(GetProgramPath("ZEMBRAL.INI"), "/opt/zem/ZEMBRAL.INI");
    // Both kinds of slash end a folder name, and only the part after the last one is kept.
    EXPECT_STREQ(GetProgramPath("C:\\WIN\\ZEMRC_R.DLL"), "/opt/zem/ZEMRC_R.DLL");
    EXPECT_STREQ(GetProgramPath("sub/dir/snip12.csv"), "/opt/zem/snip12.csv");
    // A deep program folder still names its own file, never a cut one.
    const std::string deep = "/" + std::string(300, 'd');
    SetProgramFolder(deep);
    EXPECT_EQ(std::string(GetProgramPath("ZEMBRAL.INI")), deep + "/ZEMBRAL.INI");
    SetProgramFolder(saved);
}

TEST(Printer, ChoiceKeptOnlyOnOk) {
    ScriptedUi ui;
    // Clears a choice that another test may have left, so the pointer below can only come from
    // this one.
    gPrinterDevMode.reset();
    ui.printerChoices = {true, false};
    PrinterSettings* chosen = ChoosePrinter(nullptr);
    ASSERT_NE(chosen, nullptr);
    // The caller gets a view of the global choice, which gPrinterDevMode goes on owning; do not
    // free it.
    EXPECT_EQ(chosen, gPrinterDevMode.get());
    EXPECT_EQ(ChoosePrinter(nullptr), nullptr);
    // Cancelling returns null but keeps the printer chosen before.
    EXPECT_EQ(gPrinterDevMode.get(), chosen);
    gPrinterDevMode.reset();
}

TEST(CenteredPosition, CentresAndClampsAtZero) {
    RECT desk{0, 0, 1280, 1024};
    std::int32_t left = -1, top = -1;
    CenteredPosition(desk, RECT{0, 0, 401, 301}, left, top);
    EXPECT_EQ(left, 439);  // (1280 - 401) / 2 truncated
    EXPECT_EQ(top, 361);
    CenteredPosition(desk, RECT{0, 0, 2000, 1500}, left, top);
    // Half of 1280 - 2000 would be -360; the clamp keeps the window's top left corner on the
    // screen.
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    // The outer rectangle does not start at zero, so its origin is added: 100 + (201 - 100) / 2 is
    // 150, and 50 + (101 - 50) / 2 is 75. Of the window only the size matters, not its own 10, 10.
    CenteredPosition(RECT{100, 50, 301, 151}, RECT{10, 10, 110, 60}, left, top);
    EXPECT_EQ(left, 150);
    EXPECT_EQ(top, 75);
}

}  // namespace
