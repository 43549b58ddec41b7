// The DXF file of a sheet: file names, the prologue line by line, the trailer and open failures.
#include "graphics/dxf_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "dxf_support.h"
#include "graphics/draw_state.h"
#include "graphics/primitives.h"
#include "output/doc_state.h"
#include "output/dxf_sheet_file.h"
#include "output/page_setup.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "platform/testing/scripted_ui.h"
#include "records/project_file.h"

namespace {

// The prologue as the rules lay it out, with the code page after $ACADVER, a running handle
// (the first, 64) on the CENTER line type and the next free handle `seed` as $HANDSEED at the end
// of the header.
std::vector<std::string> ExpectedPrologue(const char* extent, const std::string& font,
                                          const char* seed) {
    // The comparison is exact text, so uneven spacing counts: the code before "Solid line" is "3"
    // without a blank, and the layer table's count is " 1" with one. The list ends with a lone "
    // 0", the group code of whatever comes next, so an entity or the trailer starts with its name
    // alone. Only three things vary: the extent, used for both X and Y of $EXTMAX, the font, used
    // in $DIMTXSTY and in the text style, and the seed.
    std::vector<std::string> lines = {" 0",   "SECTION",
                                      " 2",   "HEADER",
                                      " 9",   "$ACADVER",
                                      " 1",   "AC1006",
                                      " 9",   "$DWGCODEPAGE",
                                      " 3",   "ANSI_1251",
                                      " 9",   "$INSBASE",
                                      " 10",  "0.0",
                                      " 20",  "0.0",
                                      " 30",  "0.0",
                                      " 9",   "$EXTMIN",
                                      " 10",  "0.0",
                                      " 20",  "0.0",
                                      " 30",  "0.0",
                                      " 9",   "$EXTMAX",
                                      " 10",  extent,
                                      " 20",  extent,
                                      " 30",  "0.0",
                                      " 9",   "$QTEXTMODE",
                                      " 70",  "0",
                                      " 9",   "$TEXTSIZE",
                                      " 40",  "2.5",
                                      " 9",   "$TEXTSTYLE",
                                      " 7",   "ZEMBRAL",
                                      " 9",   "$CLAYER",
                                      " 8",   "0",
                                      " 9",   "$CELTYPE",
                                      " 6",   "Continuous",
                                      " 9",   "$THICKNESS",
                                      " 40",  "0.0",
                                      " 9",   "$DIMSTYLE",
                                      " 2",   "ZEMBRAL_D",
                                      " 9",   "$DIMSCALE",
                                      " 40",  "1.0",
                                      " 9",   "$DIMASZ",
                                      " 40",  "3.0",
                                      " 9",   "$DIMDLI",
                                      " 40",  "3.0",
                                      " 9",   "$DIMRND",
                                      " 40",  "0.0",
                                      " 9",   "$DIMDLE",
                                      " 40",  "3.0",
                                      " 9",   "$DIMEXE",
                                      " 40",  "3.0",
                                      " 9",   "$DIMLIM",
                                      " 70",  "0",
                                      " 9",   "$DIMTIH",
                                      " 70",  "0",
                                      " 9",   "$DIMTOH",
                                      " 70",  "0",
                                      " 9",   "$DIMTAD",
                                      " 70",  "1",
                                      " 9",   "$DIMBLK",
                                      " 1",   "Oblique",
                                      " 9",   "$DIMPOST",
                                      " 1",   " ",
                                      " 9",   "$DIMLFAC",
                                      " 40",  "1.0",
                                      " 9",   "$DIMTOFL",
                                      " 70",  "1",
                                      " 9",   "$DIMTVP",
                                      " 40",  "0.0",
                                      " 9",   "$DIMTIX",
                                      " 70",  "0",
                                      " 9",   "$DIMCLRD",
                                      " 70",  "256",
                                      " 9",   "$DIMCLRE",
                                      " 70",  "256",
                                      " 9",   "$DIMCLRT",
                                      " 70",  "256",
                                      " 9",   "$DIMJUST",
                                      " 70",  "0",
                                      " 9",   "$DIMDEC",
                                      " 70",  "2",
                                      " 9",   "$DIMTXSTY",
                                      " 7",   font,
                                      " 9",   "$HANDSEED",
                                      " 5",   seed,
                                      " 0",   "ENDSEC",
                                      " 0",   "SECTION",
                                      " 2",   "TABLES",
                                      " 0",   "TABLE",
                                      " 2",   "LTYPE",
                                      " 5",   "5",
                                      " 100", "AcDbSymbolTable",
                                      " 70",  "1",
                                      " 0",   "LTYPE",
                                      " 5",   "16",
                                      " 100", "AcDbSymbolTableRecord",
                                      " 100", "AcDbLinetypeTableRecord",
                                      " 2",   "Continuous",
                                      " 70",  "0",
                                      "3",    "Solid line",
                                      " 72",  "65",
                                      " 73",  "0",
                                      " 40",  "0.0",
                                      " 0",   "LTYPE",
                                      " 5",   "63",
                                      " 100", "AcDbSymbolTableRecord",
                                      " 100", "AcDbLinetypeTableRecord",
                                      " 2",   "DASHED",
                                      " 70",  "64",
                                      " 3",   "dashed line",
                                      " 72",  "65",
                                      " 73",  "2",
                                      " 40",  "3.0",
                                      " 49",  "2.0",
                                      " 49",  "-1.0",
                                      " 0",   "LTYPE",
                                      " 5",   "64",
                                      " 100", "AcDbSymbolTableRecord",
                                      " 100", "AcDbLinetypeTableRecord",
                                      " 2",   "CENTER",
                                      " 70",  "0",
                                      " 3",   "Center",
                                      " 72",  "65",
                                      " 73",  "4",
                                      " 40",  "8.0",
                                      " 49",  "5.0",
                                      " 49",  "-1.0",
                                      " 49",  "1.0",
                                      " 49",  "-1.0",
                                      " 0",   "ENDTAB",
                                      " 0",   "TABLE",
                                      " 2",   "LAYER",
                                      " 5",   "2",
                                      " 100", "AcDbSymbolTable",
                                      " 70",  " 1",
                                      " 0",   "LAYER",
                                      " 5",   "10",
                                      " 100", "AcDbSymbolTableRecord",
                                      " 100", "AcDbLayerTableRecord",
                                      " 2",   "0",
                                      " 70",  "0",
                                      " 62",  "7",
                                      " 6",   "CONTINUOUS",
                                      " 0",   "ENDTAB",
                                      " 0",   "TABLE",
                                      " 2",   "STYLE",
                                      " 5",   "3",
                                      " 100", "AcDbSymbolTable",
                                      " 70",  "2",
                                      " 0",   "STYLE",
                                      " 5",   "11",
                                      " 100", "AcDbSymbolTableRecord",
                                      " 100", "AcDbTextStyleTableRecord",
                                      " 2",   "ZEMBRAL",
                                      " 70",  "0",
                                      " 40",  "2.5",
                                      " 41",  "0.7",
                                      " 50",  "15.0",
                                      " 71",  "0",
                                      " 42",  "2.5",
                                      " 3",   font,
                                      " 0",   "ENDTAB",
                                      " 0",   "ENDSEC",
                                      " 0",   "SECTION",
                                      " 2",   "ENTITIES",
                                      " 0"};
    return lines;
}

class DxfFileTest : public ::testing::Test {
protected:
    // The writer keeps its handle counter and settings in globals, so each test starts from a
    // reset state.
    void SetUp() override { ResetDxfState(); }
    // Closes a file that a failed assertion left open. Most tests have written their trailer by
    // then, so the call must also do nothing harmful when no file is open.
    void TearDown() override { WriteDxfTrailer(); }
};

// Starts without a " 0" because the prologue, or the last entity, has already written it.
const std::vector<std::string> kTrailer = {"ENDSEC", " 0", "EOF"};

// The lines of a sheet file of format `format` with nothing drawn on it.
std::vector<std::string> EmptySheet(const std::string& name, int format) {
    // The directory is named by the caller, so sheets of different tests do not overwrite each
    // other.
    std::string path = ScratchDir(name) + "/1KG_DOM.DXF";
    EXPECT_EQ(OpenDxfFileAt(path, format), 1);
    EXPECT_EQ(gDraw.dxfNextHandle, 0x65u);  // the entities go on after the CENTER handle
    // The bytes can be read back only after this call, since the writer holds lines in a buffer
    // until the file is closed.
    WriteDxfTrailer();
    QueueDxfCheck(path, {"--expect", "LINE=0"});
    return SplitCrLfLines(ReadFileBytes(path));
}

}  // namespace

TEST_F(DxfFileTest, PrologueForA4AndA3) {
    // Format 1 gives an extent of 297 and format 2 one of 420, the long sides of A4 and A3 in
    // millimetres.
    struct Case {
        int format;
        const char* extent;
    } cases[] = {{1, "297.0"}, {2, "420.0"}};
    for (const Case& c : cases) {
        auto lines = EmptySheet("prologue_" + std::to_string(c.format), c.format);
        auto expected = ExpectedPrologue(c.extent, "Romans.shx ", "00000065");
        expected.insert(expected.end(), kTrailer.begin(), kTrailer.end());
        // An assertion rather than an expectation: the loop below indexes both lists with the same
        // i and would run past the shorter one.
        ASSERT_EQ(lines.size(), expected.size()) << c.format;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], expected[i]) << "format " << c.format << ", line " << i + 1;
        }
    }
}

TEST_F(DxfFileTest, PrologueWritesTheFontNameWithOneBlank) {
    // Replaces the default name in the global state before the file is opened, since the prologue
    // is written at opening.
    strcpy(gDraw.dxfFont, "gost.shx");
    auto lines = EmptySheet("font", 1);
    // The name is stored without a blank and written with one after it, in both places where the
    // prologue names the font.
    auto expected = ExpectedPrologue("297.0", "gost.shx ", "00000065");
    expected.insert(expected.end(), kTrailer.begin(), kTrailer.end());
    EXPECT_EQ(lines, expected);
}

TEST_F(DxfFileTest, FileNamesOfBothSets) {
    // The folder is kept, the extension replaced, and the sheet number put before the name: sheet
    // 3 of DOM.F95 becomes 3KG_DOM.DXF, or 3KGI_DOM.DXF when the flag is set.
    EXPECT_EQ(DxfFilePath("/out/DOM.F95", false, 3), "/out/3KG_DOM.DXF");
    EXPECT_EQ(DxfFilePath("/out/DOM.F95", true, 3), "/out/3KGI_DOM.DXF");
    // A number of two digits is not cut or padded, and a name with Cyrillic letters and a blank
    // passes through unchanged.
    EXPECT_EQ(DxfFilePath("/home/u/ZWORK/Дом 2.F95", false, 12), "/home/u/ZWORK/12KG_Дом 2.DXF");
}

TEST_F(DxfFileTest, OpenWritesThePrologueAndTheTrailerClosesTheFile) {
    std::string dir = ScratchDir("open");
    std::string path = DxfFilePath(dir + "/DOM.F95", false, 1);
    EXPECT_EQ(OpenDxfFileAt(path, 2), 1);
    ASSERT_NE(gDraw.dxfFile, nullptr);
    SetDxfLayer(LAYER_SPECIFICATION);
    // The device context is null: with a DXF file open the line goes to the file and needs no
    // window or printer.
    DrawLine(nullptr, 0, 0, 100, 100);
    WriteDxfTrailer();
    EXPECT_EQ(gDraw.dxfFile, nullptr);
    auto lines = SplitCrLfLines(ReadFileBytes(path));
    // The line takes handle 65, so the next free one is 66. $HANDSEED stands in the header, ahead
    // of the entities, so its final value can be filled in only after they have been counted.
    auto prologue = ExpectedPrologue("420.0", "Romans.shx ", "00000066");
    // Makes the fixed offsets below valid, both from the end of the prologue and back from the end
    // of the file.
    ASSERT_GT(lines.size(), prologue.size() + 3);
    EXPECT_TRUE(std::equal(prologue.begin(), prologue.end(), lines.begin()));
    // The " 0" that introduces the line is the last element of the prologue, so the entity's name
    // comes directly after it.
    EXPECT_EQ(lines[prologue.size()], "LINE");
    // One line after the name is the group code, two lines after it the handle. It is hexadecimal
    // and has no leading zeros, unlike the eight digits of $HANDSEED.
    EXPECT_EQ(lines[prologue.size() + 2], "65");
    // The first " 0" belongs to the end of the LINE entity, which leaves the group code ready for
    // what follows. The trailer adds only the other three lines.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{" 0", "ENDSEC", " 0", "EOF"}));

    // Reads the file with the separate checker too, which must count one line in total and find it
    // on the layer selected before drawing.
    DxfCheckResult check =
        RunDxfCheck(path, {"--expect", "LINE=1", "--expect-layer", "Specification:LINE=1"});
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(DxfFileTest, OpeningASheetEndsTheFileLeftOpenWithItsOwnLines) {
    // The lines wait in the writer's buffer: the first file must get all of its own, and none of
    // them may end up in the second.
    std::string dir = ScratchDir("left_open");
    // The file is left open on purpose: no trailer is written before the next sheet is opened.
    ASSERT_EQ(OpenDxfFileAt(dir + "/1KG_DOM.DXF", 1), 1);
    DrawLine(nullptr, 0, 0, 100, 100);
    DrawTextAt(nullptr, 0, 0, "first");
    // Opening the second sheet has to flush and close the first before the global file pointer is
    // replaced.
    ASSERT_EQ(OpenDxfFileAt(dir + "/2KG_DOM.DXF", 1), 1);
    DrawLine(nullptr, 0, 0, 200, 200);
    WriteDxfTrailer();

    auto first = SplitCrLfLines(ReadFileBytes(dir + "/1KG_DOM.DXF"));
    // The line takes 65 and the text 66, which leaves 67. The seed of the first file is thus
    // brought up to date even though its trailer was never written.
    auto prologue = ExpectedPrologue("297.0", "Romans.shx ", "00000067");
    // The line takes 20 lines of the file and the text 38. Anything lost from the buffer, or a
    // trailer added at the close, would change this sum.
    ASSERT_EQ(first.size(), prologue.size() + 20 + 38);  // its line and its text, no trailer
    EXPECT_TRUE(std::equal(prologue.begin(), prologue.end(), first.begin()));
    EXPECT_EQ(first[prologue.size()], "LINE");
    // The last entity has written the group code for a next one, and nothing came after it.
    EXPECT_EQ(first.back(), " 0");
    EXPECT_NE(std::find(first.begin(), first.end(), "first"), first.end());

    auto second = SplitCrLfLines(ReadFileBytes(dir + "/2KG_DOM.DXF"));
    // Exactly one: a second LINE here would be the first sheet's, carried over in the buffer.
    EXPECT_EQ(std::count(second.begin(), second.end(), "LINE"), 1);
    EXPECT_EQ(std::find(second.begin(), second.end(), "first"), second.end());
    QueueDxfCheck(dir + "/2KG_DOM.DXF", {"--expect", "LINE=1", "--expect", "TEXT=0"});
}

TEST_F(DxfFileTest, LinesLongerThanAnEntityOrTheBufferKeepTheirPlace) {
    // Past the room of a composed entity, and past the file's buffer.
    for (size_t length : {size_t{5000}, size_t{300000}}) {
        const std::string value(length, 'x');
        auto lines = CaptureDxf(
            [&] {
                // A short group goes first so that something is already waiting in the buffer. If
                // a long value were written straight to the file without flushing it, that value
                // would land ahead of these two lines.
                DxfGroup(1, "a");
                // The entity is composed from its parts and goes out on Write. The long value sits
                // between the name and a short group, so a change of order on either side shows.
                DxfEntity e("TEXT");
                e.Group(1, value.c_str());
                e.Group(7, "b");
                e.Write();
                // Writes a bare line without a group code, testing the long case outside an entity
                // as well.
                DxfLine(value.c_str());
            },
            false);
        // The " 0" before the last value comes from e.Write, which closes an entity with the code
        // of the next one.
        EXPECT_EQ(lines, (std::vector<std::string>{" 1", "a", "TEXT", " 1", value, " 7", "b", " 0",
                                                   value}))
            << length;
    }
}

TEST_F(DxfFileTest, TheSheetFileStandsBesideTheResultsFile) {
    std::string dir = ScratchDir("beside");
    std::string result = dir + "/DOM.F95";
    // OpenDxfFile takes no path; it derives the folder and the name from this global.
    snprintf(gResultPath, sizeof(gResultPath), "%s", result.c_str());
    // The arguments are the sheet number, the flag for the KGI set and the format, so the file
    // expected here is 3KGI_DOM.DXF.
    EXPECT_EQ(OpenDxfFile(3, true, 1), 1);
    WriteDxfTrailer();
    EXPECT_TRUE(std::filesystem::exists(FsPath(dir + "/3KGI_DOM.DXF")));
    EXPECT_EQ(RunDxfCheck(dir + "/3KGI_DOM.DXF").status, 0);
    // The header's extents are the sheet's, A3 landscape here, in the page's DXF coordinates:
    // its border from Y -5 mm (the page flips Y at the frame's bottom line, 5 mm up) to 292 mm.
    gDoc.landscape = 1;
    gDoc.portrait = 0;
    // The page must be set up before the file is opened, because the extents are written with the
    // prologue.
    SetUpDxfPage(2, false);
    EXPECT_EQ(OpenDxfFile(3, false, 2), 1);
    WriteDxfTrailer();
    std::string path = dir + "/3KG_DOM.DXF";
    auto lines = SplitCrLfLines(ReadFileBytes(path));
    ASSERT_GT(lines.size(), 32u);
    // Positions count from zero: the variable's name is at 21 and its pairs of code and value
    // follow. Y starts at -5 and, with a sheet height of 297, ends at 297 - 5 = 292. These values
    // have six decimals, unlike the fixed "0.0" and "420.0" of a sheet opened without a page.
    EXPECT_EQ(lines[21], "$EXTMIN");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.begin() + 26),
              (std::vector<std::string>{" 10", "0.000000", " 20", "-5.000000"}));
    EXPECT_EQ(lines[29], "$EXTMAX");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 30, lines.begin() + 34),
              (std::vector<std::string>{" 10", "420.000000", " 20", "292.000000"}));
    // The document flags are global, so landscape must not stay set for later tests.
    gDoc = DOCFLAGS{};
    DxfCheckResult check = RunDxfCheck(path, {"--expect", "LINE=0"});
    EXPECT_EQ(check.status, 0) << check.output;
    // An empty path puts the global back, so that later tests do not write beside this test's
    // file.
    gResultPath[0] = '\0';
}

// A file that cannot be created raises with the text of the box the output shows: the file's
// name as the user reads it (the path's own code page, Cyrillic folders included) and the
// reason; nothing is shown from here and no file is open afterwards.
TEST_F(DxfFileTest, AFileThatCannotBeCreatedRaisesWithItsNameAndTheReason) {
    const std::string dir = ScratchDir("refused");
    // The source text is UTF-8 while the program's paths are in code page 1251, so the Cyrillic
    // part is converted before it is joined.
    const std::string cyrillic = dir + Utf8ToCp1251("/Проекты КЖ");
    std::filesystem::create_directories(FileSystemName(cyrillic));
    // Creates a folder with the very name of the sheet file, which makes the second case fail for
    // a reason other than a missing folder.
    std::filesystem::create_directories(FileSystemName(cyrillic + "/1KG_DOM.DXF"));
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {cyrillic + Utf8ToCp1251("/нет такой папки/1KG_DOM.DXF"), "папка отсутствует"},
        {cyrillic + "/1KG_DOM.DXF", "на месте файла находится папка"},
        // Nobody may make files there, the program's own user neither.
        {"/sys/1KG_DOM.DXF", "нет права записи"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Records the message boxes shown while it is in scope, so an unwanted one can be detected
        // below.
        ScriptedUi ui;
        try {
            OpenDxfFileAt(c.path, 1);
            // Reached only when opening succeeded, which would otherwise let the case pass without
            // a single check.
            FAIL() << "no exception";
        } catch (const DxfOpenError& e) {
            // Code 1 stands for a file that could not be opened; a sheet that fails while being
            // written gives code 2.
            EXPECT_EQ(e.code, 1);
            // The exception's text is in code page 1251 and is converted to compare it with the
            // UTF-8 literals. It has two lines, the first with the full path and the second with
            // the reason.
            EXPECT_EQ(Cp1251ToUtf8(e.what()),
                      "Файл " + Cp1251ToUtf8(c.path) + "\nне записан: " + c.reason + ".");
        }
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(gDraw.dxfFile, nullptr);
    }
}

// A sheet whose bytes do not all reach the disk (a full disk; a file size limit) is not left as if
// it were whole: the trailer raises with code 2, naming the file and the reason, and, for a file
// of the folder, removes what was written.
TEST_F(DxfFileTest, ASheetThatCannotBeWrittenWholeRaisesAndLeavesNoFile) {
    std::string dir = ScratchDir("short");
    struct Case {
        const char* name;
        std::string path;
        int lines;  // lines written between the prologue and the trailer
        bool limited;
        const char* reason;
    };
    // On Linux /dev/full opens normally but fails writes with "no space left". Ten groups stay in
    // the buffer until the close, while 40000 overflow it earlier, so the two cases meet the error
    // at different moments. The third uses a real file, the only one that can be checked for
    // removal.
    const Case cases[] = {
        {"full device, lost at the close", "/dev/full", 10, false, "диск заполнен"},
        {"full device, lost at a block", "/dev/full", 40000, false, "диск заполнен"},
        {"size limit, the file removed", dir + "/1KG_DOM.DXF", 40000, true, "ошибка записи"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        rlimit saved{};
        // Keeps the old limits for restoring them. Only the soft limit is lowered later, since an
        // ordinary process may raise that again but not the hard one.
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the size limit sends SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write returns an error instead and the writer can report it.
        void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
        OpenDxfFileAt(c.path, 1);
        if (c.limited) {
            rlimit small = saved;
            // 20000 bytes are far too few: the group codes with their line ends alone take 4 bytes
            // each, or 160000 for 40000 groups.
            small.rlim_cur = 20000;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // Stands outside the try block, so an error met while a block is written must not be
        // thrown here. The writer has to remember it and raise it from the trailer.
        for (int i = 0; i < c.lines; ++i) DxfGroup(1, "ЛИНИЯ");
        // Stays 0 when nothing is thrown, so the check for code 2 below also catches a missing
        // exception.
        int code = 0;
        std::string text;
        try {
            WriteDxfTrailer();
        } catch (const DxfOpenError& e) {
            code = e.code;
            text = Cp1251ToUtf8(e.what());
        }
        // Restored before the checks, because the limit holds for the whole process and would also
        // stop other files written from here on.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, savedSignal);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(text, "Файл " + Cp1251ToUtf8(c.path) + "\nне записан: " + c.reason + ".");
        EXPECT_TRUE(ui.boxes.empty());
        // The file counts as closed even though closing it failed; otherwise the next sheet would
        // try to finish it again.
        EXPECT_EQ(gDraw.dxfFile, nullptr);
        // Only the sheet in the scratch folder has to disappear. The device is not a file of the
        // folder and is not checked.
        if (c.limited) {
            EXPECT_FALSE(std::filesystem::exists(FsPath(c.path)));
        }
    }
    // The next sheet is written whole again.
    const std::string next = dir + "/2KG_DOM.DXF";
    // An error remembered from the failed sheets must not carry over to this one.
    OpenDxfFileAt(next, 1);
    WriteDxfTrailer();
    DxfCheckResult check = RunDxfCheck(next, {"--expect", "LINE=0"});
    EXPECT_EQ(check.status, 0) << check.output;
}

namespace {

// FormatDxfReal returns the length of its text, and the string is built from that, so the result
// does not depend on a terminating zero in the buffer.
std::string FormattedReal(double value) {
    char buf[kDxfRealChars];
    return std::string(buf, FormatDxfReal(value, buf));
}

std::string PrintfReal(double value) {
    char buf[kDxfRealChars];
    snprintf(buf, sizeof(buf), "%f", static_cast<double>(static_cast<float>(value)));
    return buf;
}

}  // namespace

TEST(DxfNumbers, AwkwardValuesGiveTheTextOfPrintf) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {1234 * 0.1, "123.400002"},  // the float nearest to 123.4
        {89.9, "89.900002"},
        {0.1, "0.100000"},
        {-0.5, "-0.500000"},
        {287.0, "287.000000"},
        // Exact halves at the sixth decimal go to the even digit.
        {1.0 / 128, "0.007812"},
        {3.0 / 128, "0.023438"},
        {5.0 / 128, "0.039062"},
        {-1.0 / 128, "-0.007812"},
        {1000.0 + 1.0 / 128, "1000.007812"},
        // Just below and just above half a millionth.
        {std::ldexp(1.0, -21), "0.000000"},
        {std::ldexp(1.0, -20), "0.000001"},
        {0.0000005, "0.000000"},
        {0.0000015, "0.000002"},
        {0.0000025, "0.000002"},
        {0.9999994, "0.999999"},
        {0.9999995, "1.000000"},  // the float is a hair above the half
        {0.99999997, "1.000000"},
        {-0.99999997, "-1.000000"},
        // Tiny values keep their sign.
        {1e-7, "0.000000"},
        {-1e-7, "-0.000000"},
        {std::numeric_limits<float>::min(), "0.000000"},
        {std::numeric_limits<float>::denorm_min(), "0.000000"},
        // Large values, whole in float.
        {16777216.0, "16777216.000000"},
        {16777217.0, "16777216.000000"},
        {-1e10, "-10000000000.000000"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440.000000"},
        {1e39, "inf"},  // beyond float
        {-inf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    // Each row is checked against the formatter and against printf, so a mistake in the table
    // itself shows too. For example, 1/128 is exactly 0.0078125 and rounds to the even 0.007812,
    // while 3/128 is 0.0234375 and rounds up to 0.023438. The value 16777217 is 2^24 + 1, which
    // float cannot hold, so it prints as 16777216.
    for (const Case& c : cases) {
        EXPECT_EQ(FormattedReal(c.value), c.text) << c.value;
        EXPECT_EQ(PrintfReal(c.value), c.text) << c.value;  // the rule the table stands on
    }
    // Through the file as well.
    auto lines = CaptureDxf(
        [] {
            // Checks that the group functions use the same formatting: the minus of -0.0 survives,
            // and an integer gets no decimals.
            DxfReal(10, 1234 * 0.1);
            DxfReal(20, -0.0);
            DxfInt(72, 5);
        },
        false);
    EXPECT_EQ(lines,
              (std::vector<std::string>{" 10", "123.400002", " 20", "-0.000000", " 72", "5"}));
}

TEST(DxfNumbers, APseudoRandomSweepGivesTheTextOfPrintf) {
    // A fixed seed gives the same values on each run, so a reported difference can be reproduced.
    std::mt19937_64 random(20240917);
    int differing = 0;
    auto compare = [&](double value) {
        const std::string got = FormattedReal(value);
        const std::string want = PrintfReal(value);
        // The counter grows only on a difference. The first ten are reported in full and the rest
        // only counted, which keeps a broken formatter from flooding the output.
        if (got != want && ++differing <= 10) {
            ADD_FAILURE() << "value " << value << ": " << got << " instead of " << want;
        }
    };
    // Every kind of float: random bit patterns, with infinities, NaNs and subnormals among them.
    for (int i = 0; i < 1000000; ++i) {
        // Keeps the low 32 of the generator's 64 bits, so that any float pattern can come up.
        const uint32_t bits = static_cast<uint32_t>(random());
        float f;
        // Copies the bits instead of converting the number. The texts are compared rather than the
        // values, so a NaN, which is not equal to itself, can be checked as well.
        memcpy(&f, &bits, sizeof(f));
        compare(f);
    }
    // Coordinates of a sheet: device units times 0.1, flipped, and radii and angles.
    std::uniform_int_distribution<int> units(-60000, 60000);
    std::uniform_real_distribution<double> reals(-5000.0, 5000.0);
    for (int i = 0; i < 1000000; ++i) {
        compare(units(random) * 0.1);
        compare(reals(random));
        // An odd number over 128 has exactly seven decimals, the last a 5, so about half of these
        // values are true ties. Units up to 60000 fit a float exactly, so the division keeps the
        // tie.
        compare(static_cast<float>(units(random)) / 128.0);  // halves at the sixth decimal
    }
    EXPECT_EQ(differing, 0);
}

// A value written again, after others have come between, gives its own text: the values of a
// sheet repeat, some share a place among the texts kept, and long texts are not kept.
TEST(DxfNumbers, AValueWrittenAgainGivesTheTextOfPrintf) {
    std::vector<double> values;
    // Steps of 7 from -20000 give 5715 values between -2000 and 1999.8. None of them is zero,
    // which is why both zeros are added below.
    for (int k = -20000; k <= 20000; k += 7) values.push_back(k * 0.1);
    // 0.0 and -0.0 compare equal but have different texts, so a kept text must not be found by
    // plain comparison of the values. The others give long texts, a value rounded in float and one
    // beyond its range.
    for (double v : {1e10, -1e10, 16777217.0, 0.0, -0.0, 1e39}) values.push_back(v);
    values.push_back(std::numeric_limits<float>::max());
    values.push_back(std::numeric_limits<double>::quiet_NaN());
    int differing = 0;
    // The first pass meets the values for the first time, and the later ones meet them after
    // thousands of others may have taken their places.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < values.size(); ++i) {
            // The middle pass runs backwards, so values that share a place replace each other in
            // the opposite order.
            const double v = pass == 1 ? values[values.size() - 1 - i] : values[i];
            // The second call follows at once, when a text kept by the first is still in its
            // place.
            for (int again = 0; again < 2; ++again) {
                // PrintfReal keeps nothing between calls, so it stays a sound reference however
                // often a value is repeated.
                if (FormattedReal(v) != PrintfReal(v) && ++differing <= 10)
                    ADD_FAILURE() << "value " << v << " pass " << pass << ": " << FormattedReal(v);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}
